// What a child window shows, written out line by line (labels, lists, grid
// cells and every visible chart's and surface's description), and the
// reach-following windows opened as the main window opens them, so that an
// open window can be compared with one opened afresh.
#pragma once

#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QWidget;
class TUpdatingForm;
class Tosko98form;

namespace formstest {

// One line per label, list, grid row, chart part and surface part.
QStringList Shown(QWidget& window);

// The first line that differs, with both texts; empty when alike. Numbers
// are compared to within `tolerance` of the larger (and, near zero, of one)
// and a rounding of their last written digit.
std::string FirstDifference(const QStringList& shown, const QStringList& expected, double tolerance = 0.0);

struct Window {
  const char* name;
  void (Tosko98form::*open)();
  // The main window's reference to the window, read and set.
  std::function<TUpdatingForm*(Tosko98form&)> get;
  std::function<void(Tosko98form&, TUpdatingForm*)> set;
};

// Every reach-following window of the main window.
std::vector<Window> Windows();

// Opens the window (or brings it up) and shows the outlet, where the
// observations are; null when it does not open.
TUpdatingForm* OpenWindow(Tosko98form& main, const Window& w);

// What the window shows when opened now, beside the open one, on the
// outlet, or where `place` then puts it.
QStringList ShownByNewWindow(Tosko98form& main, const Window& w,
                             const std::function<void(TUpdatingForm&)>& place = {});

}  // namespace formstest
