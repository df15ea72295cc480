// Calibration and scenario runs.
#include "mainmenu.h"

void Tosko98form::RunCalibrationClick() {}
void Tosko98form::ScenarioClick() {}
