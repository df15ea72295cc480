// Project and spatial time-series files.
#include "mainmenu.h"

void Tosko98form::miSaveProjectClick() {}
bool Tosko98form::miSaveProjectAsClick() { return false; }
bool Tosko98form::SaveSpatialClick() { return false; }
void Tosko98form::LoadProject(const QString&) {}
void Tosko98form::LoadSpatialTimeSeries(const QString&) {}
