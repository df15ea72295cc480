/*
 * Keeps the user's fixed y-axis maxima as a flat list keyed by window and variable. The window is
 * held by a guarded pointer, so a closed window's entries stop matching at once and ForgetClosed
 * later removes them.
 */
#include "charts/ChartSettings.h"

std::optional<double> UserAxisLimits::Maximum(const QWidget* window, const QString& variable) const {
  // A destroyed window's entry is skipped even if a new widget takes the same address.
  for (const Limit& limit : limits_)
    if (!limit.window.isNull() && limit.window.data() == window && limit.variable == variable) return limit.maximum;
  return std::nullopt;
}

std::optional<double> UserAxisLimits::MaximumInForce(const ChartSettings& settings, const QWidget* window,
                                                     const QString& variable) const {
  return settings.userMaximums ? Maximum(window, variable) : std::nullopt;
}

void UserAxisLimits::SetMaximum(QWidget* window, const QString& variable, double maximum) {
  for (Limit& limit : limits_) {
    // Setting a live window and variable a second time overwrites the value, so the pair keeps one
    // entry.
    if (limit.window == window && limit.variable == variable) {
      limit.maximum = maximum;
      return;
    }
  }
  limits_.push_back({window, variable, maximum});
}

void UserAxisLimits::ForgetClosed() {
  std::erase_if(limits_, [](const Limit& limit) { return limit.window.isNull(); });
}
