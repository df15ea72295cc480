// The windows the program makes at start-up, after the main window.
#pragma once

#include <QWidget>
#include <vector>

class Tosko98form;

// Makes the shared windows in start-up order (about box, chart value log,
// log, "Please wait", run, options, general parameters, spatial time series,
// parameter history, parameter history log), records each in the main
// window's workspace and returns them in that order. The log window opens
// as a child window of the main window and writes its header. When the
// stored settings could not be read, a plain box says so once, naming the
// file and where it is kept.
std::vector<QWidget*> CreateSharedWindows(Tosko98form& main);
