// What the options window needs of a child window whose charts take the
// user's y-axis limits. A chart is known by the variable it shows, never by
// its position, so a limit stays with its chart whatever the window redraws.
#pragma once

#include <QString>
#include <vector>

class AxisLimitWindow {
 public:
  struct Chart {
    QString variable;      // what the chart shows; the same from redraw to redraw
    QString title;         // first line of the chart's title
    double minimum = 0.0;  // left axis as drawn now, the user's zoom aside
    double maximum = 0.0;
  };

  virtual ~AxisLimitWindow() = default;
  // The window's charts in component order.
  //
  // At each redraw the window sets each chart's left-axis maximum: the
  // absolute maximum when it honours "Absolute maximums" and AxisMaxRadio is
  // checked; else the workspace's UserAxisLimits::MaximumInForce (a limit of
  // the user's, while "User defined" is the choice) when that gives one;
  // else automatic. The options window repaints the window after changing a
  // limit.
  virtual std::vector<Chart> LimitCharts() const = 0;
  // Draws the charts at once where the chart options or the user's limits
  // changed since they were drawn, as the next paint would, so that
  // LimitCharts gives the tops drawn under the options in force.
  virtual void DrawUnderOptions() = 0;
};
