#include "platform/AxisScale.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Plain labels where the largest end lies between these; scientific outside.
constexpr double kPlainFrom = 0.001;
constexpr double kPlainTo = 1e7;
constexpr int kMostDecimals = 10;
// How far, in label steps, a number kept in single precision may stand off
// the label it was typed as: a float holds 7 digits, and a step is about a
// fifth of the number or more.
constexpr double kSinglePrecisionSlack = 1e-6;

// Ticks k x step inside the range (k from the first at or above minimum).
template <typename F>
bool EveryTick(const AxisScale& s, F&& f) {
  const double first = std::ceil(s.minimum / s.step - 1e-9);
  for (double k = first; k * s.step <= s.maximum + s.step * 1e-9; k += 1)
    if (!f(k * s.step)) return false;
  return true;
}

// Written with `decimals`, the value reads back as itself.
bool Exact(double value, int decimals, double tolerance) {
  const double scale = std::pow(10.0, decimals);
  return std::fabs(std::round(value * scale) / scale - value) <= tolerance;
}

int DecimalsFor(const AxisScale& s) {
  for (int d = 0; d < kMostDecimals; ++d) {
    const bool exact = EveryTick(s, [&](double v) {
      if (!s.scientific) return Exact(v, d, s.step * 1e-6);
      if (v == 0) return true;
      const double power = std::floor(std::log10(std::fabs(v)));
      const double mantissa = v / std::pow(10.0, power);
      return Exact(mantissa, d, 1e-6);
    });
    if (exact) return d;
  }
  return kMostDecimals;
}

}  // namespace

double RoundStep(double range, int steps) {
  const double raw = range / std::max(1, steps);
  if (!(raw > 0) || !std::isfinite(raw)) return 1.0;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 2.5, 5.0})
    if (raw <= m * power * (1 + 1e-9)) return m * power;
  return 10 * power;
}

double StepUnderTop(double top, int steps) {
  // At 0 the unit a flat range at 0 gets; below, the step of labels from
  // the top to 0.
  return top < 0 ? RoundStep(-top, steps) : 1.0;
}

double BottomUnderTop(double top, int steps) {
  if (top > 0) return 0.0;
  // The label below the top's, or below where the top would have one.
  const double step = StepUnderTop(top, steps);
  return (std::ceil(top / step - 1e-9) - 1) * step;
}

AxisScale ScaleAxis(const ScaleRequest& r) {
  AxisScale s;
  double lo = r.fixedLo.value_or(r.lo), hi = r.fixedHi.value_or(r.hi);
  // A value on a limit typed by the user is at it, the limit's rounding to
  // single precision aside.
  if (r.fixedHi && !r.fixedLo && !(lo < hi - std::fabs(hi) * kSinglePrecisionSlack)) {
    // Every value at or above a fixed top: the axis still ends there.
    lo = BottomUnderTop(hi, r.steps);
    s.minimum = lo;
    s.maximum = hi;
    s.step = hi > 0 ? RoundStep(hi - lo, r.steps) : StepUnderTop(hi, r.steps);
  } else if (!(lo < hi)) {
    // A flat range still needs some room around it; above a base the data
    // grow from, all of it.
    const double pad = lo == 0 ? 1.0 : std::fabs(lo) * 0.1;
    if (!r.fixedLo && !(r.anchoredLo && !r.anchoredHi)) lo -= pad;
    if (!r.fixedHi || !(lo < hi)) hi = lo + 2 * pad;
    s.minimum = lo;
    s.maximum = hi;
    s.step = RoundStep(hi - lo, r.steps);
  } else {
    const double span = hi - lo;
    const double roomLo = r.fixedLo || r.anchoredLo ? 0.0 : std::max(r.roomLo, kAxisRoom * span);
    const double roomHi = r.fixedHi || r.anchoredHi ? 0.0 : std::max(r.roomHi, kAxisRoom * span);
    s.step = RoundStep(span + roomLo + roomHi, r.steps);
    if (roomHi > 0) {
      // The first label with the room: data reaching a label would run
      // along the top gridline, a pixel or two under the frame of a short
      // plot, so they get one label more.
      double end = std::ceil((hi + roomHi) / s.step - 1e-9) * s.step;
      if (hi <= 0 && end > 0) end = hi < 0 && -hi >= roomHi ? 0.0 : hi + roomHi;
      hi = end;
    }
    if (roomLo > 0) {
      const double tick = std::floor(lo / s.step + 1e-9) * s.step;
      double end = lo - tick >= roomLo ? tick : lo - roomLo;
      if (lo >= 0 && end < 0) end = lo > 0 && lo >= roomLo ? 0.0 : lo - roomLo;
      lo = end;
    }
    s.minimum = lo;
    s.maximum = hi;
  }
  // A fixed end held in single precision (a user's limit) lies a hair off
  // the label it stands for, which the label would then miss: it is drawn
  // on the label.
  const auto onLabel = [&s](double end) {
    const double label = std::round(end / s.step) * s.step;
    return std::fabs(end - label) <= kSinglePrecisionSlack * s.step ? label : end;
  };
  if (r.fixedLo) s.minimum = onLabel(s.minimum);
  if (r.fixedHi) s.maximum = onLabel(s.maximum);
  const double largest = std::max(std::fabs(s.minimum), std::fabs(s.maximum));
  s.scientific = !(largest >= kPlainFrom && largest <= kPlainTo);
  s.decimals = DecimalsFor(s);
  return s;
}

QString AxisScale::Format() const {
  return QStringLiteral("%.%1%2").arg(decimals).arg(scientific ? QLatin1Char('e') : QLatin1Char('f'));
}

QString AxisScale::Label(double value, const QLocale& locale) const {
  return locale.toString(value, scientific ? 'e' : 'f', decimals);
}

QLocale AxisLocale() {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return locale;
}

}  // namespace platform
