// The chart layer on its own: daily discharge of the example catchment's
// outlet and of its observed reach, with the observations, on a date axis.
#include <QLabel>
#include <QVBoxLayout>

#include "CObsItem.h"
#include "CResultsSet.h"
#include "ObsVariables.h"
#include "platform/ChartDates.h"
#include "platform/ChartView.h"
#include "support/ExampleCatchment.h"
#include "support/Shots.h"

namespace {

using namespace platform;

std::unique_ptr<QWidget> ChartDemo(shots::Context& context) {
  const shots::ExampleCatchment& example = context.Example();
  const CParSet& p = example.parameters;
  // Dates are converted to chart days; the bottom axis runs from the first day to timeSteps days
  // later.
  const double start = ChartDay(p.startDate);

  ChartSpec spec;
  spec.title = {"Discharge"};
  spec.left.title = QStringLiteral("m³ / s");
  spec.left.minorTicks = 4;
  spec.bottom.dateLabels = true;
  spec.bottom.minimum = start;
  spec.bottom.maximum = start + p.timeSteps;
  spec.bottom.tickCount = 7;
  spec.backgroundGradient = true;
  spec.gradientEnd = QColor(128, 128, 255);
  spec.plotColour = Qt::white;
  spec.legend = true;
  spec.legendPlace = LegendPlace::Bottom;

  // The outlet (the largest mean discharge) and the reach that was observed.
  const auto& sets = example.results->sets;
  // The outlet starts as the first result set and gives way only to a strictly larger whole-run
  // mean of the first column, so on ties the earlier set is kept. observedReach starts empty.
  std::string outlet = sets.begin()->first, observedReach;
  for (const auto& [id, set] : sets)
    if (set->statMean[results::kWholeRunPeriod][0] > sets.at(outlet)->statMean[results::kWholeRunPeriod][0]) outlet = id;
  std::vector<const CObsItem*> observations;
  for (const auto& [setName, set] : example.observed.sets)
    for (const auto& item : set.items)
      if (item->GetType() == obs::kAquaticFlow) observations.push_back(item.get());
  if (!observations.empty()) observedReach = observations.front()->GetName();
  // A headwater beside the outlet when the outlet is the observed reach.
  std::string second = observedReach;
  // With no flow observations, or observations at the outlet itself, the second line is the reach
  // with the smallest whole-run mean instead.
  if (second.empty() || second == outlet) {
    second = sets.begin()->first;
    for (const auto& [id, set] : sets)
      if (set->statMean[results::kWholeRunPeriod][0] < sets.at(second)->statMean[results::kWholeRunPeriod][0]) second = id;
  }

  const QColor colours[] = {QColor(0, 0, 200), QColor(0, 150, 0)};
  int k = 0;
  for (const std::string& id : {outlet, second}) {
    // With only one result set, both picks are the same reach, so the second pass is skipped and
    // the outlet is drawn once, in blue. k advances only for lines actually added, so green is
    // used only for a real second reach.
    if (k == 1 && id == outlet) continue;
    // The daily outflow values of the written block, given to a fast line that starts on the first
    // day.
    const auto& flow = sets.at(id)->reachDaily[results::kWrittenBlock].values[results::kReachOutflow];
    const QString name = QString::fromStdString(p.reachPars.at(id).name);
    spec.series.push_back(SeriesSpec::Daily(SeriesKind::FastLine,
                                            QStringLiteral("Reach %1 %2").arg(QString::fromStdString(id), name),
                                            colours[k++], flow, start));
  }
  for (const CObsItem* item : observations) {
    SeriesSpec observed;
    observed.kind = SeriesKind::Point;
    observed.title = QStringLiteral("Observed at reach %1").arg(QString::fromStdString(item->GetName()));
    observed.colour = Qt::red;
    observed.markerSize = 5;
    // One red marker per observation, its date converted to a chart day.
    for (int i = 0; i < item->GetCount(); ++i) observed.points.append({ChartDay(item->dates[i]), item->values[i]});
    spec.series.push_back(observed);
  }

  auto window = std::make_unique<QWidget>();
  window->setWindowTitle(QStringLiteral("Chart layer"));
  auto* layout = new QVBoxLayout(window.get());
  // The parameter set's description, in bold, sits above the chart.
  auto* caption = new QLabel(QString::fromStdString(p.description));
  QFont bold = caption->font();
  bold.setBold(true);
  caption->setFont(bold);
  layout->addWidget(caption);
  auto* chart = new ChartView;
  chart->SetSpec(spec);
  layout->addWidget(chart);
  window->resize(960, 480);
  return window;
}

REGISTER_SHOT("ChartView", ChartDemo);

}  // namespace
