// The windows the program makes at start-up, after the main window.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class Tosko98form;
class TSplashForm;

// Makes the shared windows in start-up order (about box, chart value log,
// log, "Please wait", run, options, general parameters, spatial time series,
// parameter history, parameter history log), records each in the main
// window's workspace and returns them in that order. The log window opens
// as a child window of the main window and writes its header.
std::vector<QWidget*> CreateSharedWindows(Tosko98form& main);

// The program's start-up once the splash shows: the main window and its
// shared windows, the log saying below its header which settings file was
// read when there was a choice and which could not be read, `wait` while
// the splash still shows, the splash hidden and freed, the main window
// shown maximised. Then, when the stored settings could not be read, a
// plain box says so once, naming the file and where it is kept: the splash
// stays on top and would hide a box shown before.
std::unique_ptr<Tosko98form> StartUp(std::unique_ptr<TSplashForm> splash, const std::function<void()>& wait);
