// Everything a chart window's charts are built from, as one value: the
// results groups shown, the observed data, the chart settings and the user's
// axis limits for the window's variables. A window keeps the value of its last
// rebuild; a paint that finds the same value keeps the charts (and the user's
// zoom), one that finds another rebuilds them.
//
//   void paintEvent(...) { if (!(ChartInputs::Now(workspace, this, names) == shown_)) Redraw(); ... }
//   void Redraw() { shown_ = ChartInputs::Now(workspace, this, names); ...rebuild... }
//
// Groups are told apart by address; the window keeps the groups it shows
// alive (shared pointers), so an address is never reused while compared.
#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "charts/ChartConventions.h"

class CResultsGroup;
class QWidget;
class Workspace;

struct ChartInputs {
  const CResultsGroup* calibration = nullptr;
  const CResultsGroup* scenario = nullptr;
  bool calibrationAvailable = false;
  bool scenarioAvailable = false;
  std::vector<const void*> observed;  // every observation set and item
  ChartSettings settings;
  std::vector<std::optional<double>> userMaxima;  // one per variable name

  bool operator==(const ChartInputs&) const = default;

  // The inputs as the workspace and the options window hold them now;
  // `variables` are the names the window's charts are known by in the
  // options window's axis limits.
  static ChartInputs Now(const Workspace& workspace, const QWidget* window, const std::vector<QString>& variables);
  // The options window's axis limits for `variables` of `window`, one each.
  static std::vector<std::optional<double>> UserMaxima(const Workspace& workspace, const QWidget* window,
                                                       const std::vector<QString>& variables);
};
