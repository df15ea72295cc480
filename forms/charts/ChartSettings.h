// The chart settings the options window edits and the chart windows read: the
// look and print settings as one value, and the y-axis maxima the user fixed
// for single charts together with the surface period. One instance of each,
// owned by the workspace; the options window writes them, nobody else does.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

#include "charts/ChartPageLayout.h"

enum class FooterJustify { None, Left, Centre, Right };

// The chart and print settings, read when a window rebuilds or prints.
// Compared as a whole to tell whether the charts need rebuilding. Each member
// names the options window's control it follows.
struct ChartSettings {
  bool backgrounds = true;        // BGCheck
  bool grids = true;              // GridCheck
  bool colour = true;             // ColourCheck
  bool gradientBars = true;       // GradientCheck
  bool bars3D = true;             // ThreeCheck
  bool plotObserved = true;       // ObsCheck
  bool dates = true;              // DateCheck
  bool zoomAll = true;            // ZoomCheck
  bool showHER = false;           // HERCheck
  bool absoluteMaximums = false;  // AxisMaxRadio
  bool userMaximums = false;      // AxisUserRadio
  PageMargins margins;            // the margins in force
  bool chartFrame = true;         // ChartBoundCheck
  bool titleFrame = true;         // TitleBoundCheck
  bool printFooter = true;        // PrintFooterCheck
  QString footerText;             // FooterEdit
  FooterJustify justify = FooterJustify::Left;

  bool operator==(const ChartSettings&) const = default;
};

// The y-axis maxima the user fixed, each for the chart of one variable in
// one window, and the 3D surface chart's period.
class UserAxisLimits {
 public:
  static constexpr int kDefaultSurfacePeriod = 20;

  // The maximum fixed for the chart of `variable` in `window`, if any.
  std::optional<double> Maximum(const QWidget* window, const QString& variable) const;
  // The same, while "User defined" is the choice: under any other choice no
  // limit of the user's holds, and the limits are kept for that choice made
  // again.
  std::optional<double> MaximumInForce(const ChartSettings& settings, const QWidget* window,
                                       const QString& variable) const;
  // Fixes the maximum, in place of one fixed before.
  void SetMaximum(QWidget* window, const QString& variable, double maximum);
  // Drops the maxima of the windows that are gone.
  void ForgetClosed();

  // The surface chart's period in days; above 0.
  int surfacePeriod = kDefaultSurfacePeriod;

 private:
  struct Limit {
    QPointer<QWidget> window;
    QString variable;
    double maximum;
  };
  std::vector<Limit> limits_;
};
