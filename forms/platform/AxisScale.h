// The one rule for number axes: where an automatic axis ends, where its
// labels fall and how they are written. Every value axis of every chart
// follows it; date and category axes have labels of their own.
#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace platform {

struct AxisScale {
  double minimum = 0.0;  // the range shown
  double maximum = 1.0;
  double step = 0.2;        // between labels: 1, 2, 2.5 or 5 x 10^n, from 0
  int decimals = 0;         // of every label (of the mantissa when scientific)
  bool scientific = false;  // every label in the one form d.dde+NN

  // The printf form the chart writes each label with.
  QString Format() const;
  // A label's text as the chart writes it in `locale` (thousands grouped).
  QString Label(double value, const QLocale& locale) const;
};

// The data's extremes `lo`..`hi` shown with `steps` steps or so between
// labels. A fixed end stays where it is. A free end leaves room beyond the
// data: at least `room` (in axis units; 3 % of the range when that is more).
// The top ends on the first label that gives the room, one label further
// when the data reach a label; the bottom on the label below when that gives
// the room, else at the room. A free end that would cross zero from data
// that do not stops at zero, or at the room if the data lie on it;
// `anchoredLo`/`anchoredHi`: that end is a base the data grow from (bars),
// kept without room. A fixed top at or below every value (a user's limit
// set where the values were lower) stays the top: the bottom goes below it
// (BottomUnderTop) and the values run off above it. A fixed end a float's
// rounding off a label is drawn on the label.
struct ScaleRequest {
  double lo = 0.0, hi = 1.0;
  std::optional<double> fixedLo, fixedHi;
  int steps = 5;
  double roomLo = 0.0, roomHi = 0.0;
  bool anchoredLo = false, anchoredHi = false;
};
AxisScale ScaleAxis(const ScaleRequest& request);

// The bottom of an axis whose fixed top lies at or below every value drawn:
// 0 under a top above 0, else one label step below the top
// (StepUnderTop), so that the axis shows two labels.
double BottomUnderTop(double top, int steps);
double StepUnderTop(double top, int steps);

// Share of the range kept free at each free end at the least.
inline constexpr double kAxisRoom = 0.03;

// Step of 1, 2, 2.5 or 5 x 10^n giving about `steps` steps over `range`.
double RoundStep(double range, int steps);

// The locale number axes write their labels in: the user's, thousands grouped.
QLocale AxisLocale();

}  // namespace platform
