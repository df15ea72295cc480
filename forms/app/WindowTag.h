// The number each child window carries so that the print command can tell
// which print routine belongs to the active window.
#pragma once

#include <QVariant>
#include <QWidget>

namespace windowtag {

enum Tag : int {
  TimeSeries = 0,  // also the editors, the network tool, coefficients and statistics
  Profiles = 1,
  Distributions = 2,
  LoadsByProcess = 3,
  LoadsByLandscape = 4,
  DailyLoads = 5,
  Inputs = 6,
  Log = 7,
  Surface = 8,
  LandStore = 10,  // direct runoff, soil water, groundwater
};

inline void Set(QWidget& window, int tag) { window.setProperty("Tag", tag); }
// 0 for a window that was given none.
inline int Of(const QWidget& window) { return window.property("Tag").toInt(); }

}  // namespace windowtag
