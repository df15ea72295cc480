// Saving parameters, calibration results and scenario results.
#include "mainmenu.h"

void Tosko98form::ParSaveClick() {}
bool Tosko98form::SaveParametersAs() { return false; }
bool Tosko98form::ResSaveClick() { return false; }
bool Tosko98form::SaveScenClick() { return false; }
