// The network tool ("NetworkForm"): a plan of the river network, one line per
// reach, that passes a clicked reach to every open reach-following window and
// keeps the list of those windows.
#pragma once

#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <string>
#include <vector>

#include "CReach.h"
#include "CStream.h"
#include "app/UpdatingForm.h"

class Workspace;
class CStructure;
class CObsContainer;

// What the plan shows, in plan coordinates (x longitude, y latitude). The
// tool paints it and hit-tests it itself, so a click never depends on an
// object that the click's own notifications rebuild.
struct NetworkPlan {
  struct Line {
    std::string reachId;
    QPointF up, down;
    int width = 1;
    QColor colour;
  };
  struct Mark {
    QPointF at;
    QColor colour;
  };

  std::vector<Line> lines;        // one per reach, in walk order
  std::vector<Mark> endPoints;    // shown when `showEndPoints`
  int endPointSize = 2;           // one size for every end-point marker
  bool showEndPoints = true;
  bool hasHighlight = false;
  Line highlight;                 // the selected reach, drawn last in red
  int highlightMarkSize = 2;
  QRectF range;                   // the axes' data range after squaring

  // Lines, end points and highlight, as the tool draws them.
  static NetworkPlan Build(const CStructure& network, const CObsContainer& observed, bool showOrder);
  // Puts the selected reach on top, its downstream end moved to the reach it
  // joins when that reach lies in another stream.
  void Highlight(const CStructure& network, const CReach& reach, const CStream& stream, bool showOrder);
  // Gives both axes the same data range, centred on the data.
  void SquareAxes();
};

// The end of a reach whose water flows into a reach of another line is
// drawn to the middle of that reach.
QPointF ReachGeometry(const CStructure& network, const std::string& reachId, QPointF down);

class NetworkPlanView;

class TNetworkForm : public QWidget {
  Q_OBJECT
 public:
  explicit TNetworkForm(Workspace& workspace, QWidget* parent = nullptr);

  // Appends the window unless it is listed already.
  void RegisterForm(TUpdatingForm* form);
  void UnregisterForm(TUpdatingForm* form);
  // Selects the reach and its stream and redraws; tells no window.
  void SetReach(const CReach& reach);
  // Every listed window follows the selected reach, first to last.
  void NotifyForms();
  // A click on the reach line of this id.
  void ChartClickSeries(const std::string& reachId);

  void DrawNetwork();
  void HighlightSelection();
  void UpdateLabels();

  const NetworkPlan& Plan() const { return plan_; }
  // The reach line under a point of the plan widget, or empty.
  std::string ReachAt(QPointF widgetPoint) const;
  QWidget* PlanWidget() const;

  std::vector<QPointer<TUpdatingForm>> registeredForms;
  CReach selectedReach;
  CStream selectedStream;

  QCheckBox* cbShowOrder = nullptr;
  QCheckBox* cbShowEnds = nullptr;
  QLabel* lblStreamName = nullptr;
  QLabel* lblStreamID = nullptr;
  QLabel* lblStreamOrder = nullptr;
  QLabel* lblReachCount = nullptr;
  QLabel* lblReachName = nullptr;
  QLabel* lblReachID = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  static constexpr QSize kOpeningSize{330, 496};

  void FormShow();
  void cbShowEndsClick();

  Workspace& workspace_;
  NetworkPlan plan_;
  NetworkPlanView* view_ = nullptr;
  std::vector<std::pair<QWidget*, int>> belowPlan_;  // controls under the plan, with their opening tops
  bool shown_ = false;
};
