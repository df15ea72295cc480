// Opening files: the open command, the version 1.0 import and the loaders.
#include "mainmenu.h"

void Tosko98form::FileOpenClick() {}
void Tosko98form::Parameters1Click() {}
void Tosko98form::RecreateInputForm() {}
