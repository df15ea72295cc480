/*
 * Collects into one comparable value the results groups, the addresses of the observed data, the
 * chart settings and the user's axis maxima that a chart window is built from. Both the snapshot
 * and the maxima read the settings through ReadChartSettings, so they agree on whether user maxima
 * are in force.
 */
#include "charts/ChartInputs.h"

#include "CResultsGroup.h"
#include "app/ResultsLookup.h"
#include "app/Workspace.h"

ChartInputs ChartInputs::Now(const Workspace& workspace, const QWidget* window,
                             const std::vector<QString>& variables) {
  ChartInputs s;
  s.calibration = workspace.calibrationResults.get();
  s.scenario = workspace.scenarioResults.get();
  s.calibrationAvailable = resultslookup::Available(s.calibration);
  s.scenarioAvailable = resultslookup::Available(s.scenario);
  // Each set is listed before its own items, so adding, removing or replacing any set or item
  // changes the address list and the comparison.
  for (const auto& [name, set] : workspace.observedData.sets) {
    s.observed.push_back(&set);
    for (const auto& item : set.items) s.observed.push_back(item.get());
  }
  s.settings = ReadChartSettings(workspace);
  s.userMaxima = UserMaxima(workspace, window, variables);
  return s;
}

std::vector<std::optional<double>> ChartInputs::UserMaxima(const Workspace& workspace, const QWidget* window,
                                                           const std::vector<QString>& variables) {
  std::vector<std::optional<double>> maxima;
  const ChartSettings settings = ReadChartSettings(workspace);
  // One entry per variable, in the caller's order; nullopt where no maximum is fixed or user
  // maxima are not the chosen mode.
  for (const QString& variable : variables)
    maxima.push_back(workspace.axisLimits.MaximumInForce(settings, window, variable));
  return maxima;
}
