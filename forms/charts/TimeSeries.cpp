/*
 * Fills the three stacked in-stream charts for the selected reach. DrawSeries sets the titles and
 * takes the day count from the results the selector follows, then BuildChart builds each chart's
 * description from the calibration run, the scenario run and every observation set. Each
 * description is handed to SetChart.
 */
#include "charts/TimeSeries.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include "CObsContainer.h"
#include "CParSet.h"
#include "CResultsSet.h"
#include "app/ResultsLookup.h"
#include "app/WindowTag.h"
#include "app/Workspace.h"
#include "charts/ReachSelector.h"
#include "platform/ChartDescription.h"
#include "platform/FileEncoding.h"

namespace {

const QString kHerTitle = QStringLiteral("HER (mm)");

}  // namespace

TTimeSeriesForm::TTimeSeriesForm(Workspace& workspace, QWidget* parent)
    : InStreamChartWindow(workspace, parent, kCaption, kDocumentName, kZoomedDocumentName) {
  windowtag::Set(*this, windowtag::TimeSeries);
  setMinimumSize(650, 530);
  resize(900, 630);
  ArrangeCharts()->addWidget(selector->BuildBottomBar());
  DrawSeries();
}

TTimeSeriesForm::~TTimeSeriesForm() = default;

void TTimeSeriesForm::Redraw() { DrawSeries(); }

void TTimeSeriesForm::DrawSeries() {
  TakeInputs();
  const ChartSettings& settings = Shown().settings;

  TimeTitle1->setText(selector->StreamTitle());
  // A null set is passed on to ReachTitle when the reach has no calibration results.
  const CResultsSet* set = resultslookup::FindSet(selector->Results(), selector->Reach().id);
  if (selector->HasReach())
    TimeTitle2->setText(resultslookup::ReachTitle(set, selector->Reach().id));
  else
    TimeTitle2->clear();

  // Days from the results shown, never from a parameter set loaded since.
  const int days = resultslookup::Days(selector->Results());
  for (int k = 0; k < 3; ++k) BuildChart(k, settings, days);
}

void TTimeSeriesForm::BuildChart(int k, const ChartSettings& settings, int days) {
  const int tag = ChartTag(k);
  // Results rows are 0-based; observation items carry the 1-based tag compared at the item loop.
  const int row = tag - 1;
  const std::string& reachId = selector->Reach().id;
  const CResultsSet* calibration =
      selector->HasReach() ? resultslookup::FindSet(selector->Results(), reachId) : nullptr;
  const CResultsSet* scenario = selector->HasReach() && Shown().scenarioAvailable
                                    ? resultslookup::FindSet(Scenario(), reachId)
                                    : nullptr;
  // The x axis starts at the calibration run's start date, else at the loaded parameter set's
  // start, else at a default date.
  const dateCl::Date start = calibration ? calibration->startDate
                                         : (workspace.parSet ? workspace.parSet->startDate : dateCl::Date());

  platform::ChartDescription description = ChartBase(k, settings);
  chartconv::ApplyDailyAxis(description, settings, start, days);
  if (k == 0) {
    // Only the first chart carries the HER axis on the right.
    description.right.visible = settings.showHER;
    description.right.title = kHerTitle;
  }

  // Each run on its own days: a scenario may have been run over other dates.
  auto daily = [&](const QString& title, const QColor& colour, const CResultsSet* source, int sourceDays) {
    platform::SeriesDescription s;
    s.kind = platform::SeriesKind::FastLine;
    s.title = title;
    s.colour = colour;
    if (source)
      s.points = chartconv::DailyPoints(resultslookup::ReachDailyRow(source, row),
                                        chartconv::DailyFirstX(settings.dates, source->startDate), sourceDays);
    return s;
  };
  description.series.push_back(daily(kSimulated, Qt::blue, calibration, days));
  // The scenario's day count comes from the scenario results, not from the calibration's.
  description.series.push_back(daily(kScenario, kScenarioGreen, scenario, resultslookup::Days(Scenario())));

  // One series per observation set, in name order, on every chart; empty
  // unless the set observed this variable at this reach.
  for (const auto& [name, obs] : workspace.observedData.sets) {
    platform::SeriesDescription s;
    // The first chart draws observations as lines; the others draw points.
    s.kind = k == 0 ? platform::SeriesKind::FastLine : platform::SeriesKind::Point;
    s.title = platform::FromFileText(name);
    s.colour = QColor(obs.red, obs.green, obs.blue);
    s.markerSize = 2;
    // The series is added even when it stays empty, so every chart lists every observation set in
    // the same order.
    if (settings.plotObserved && selector->HasReach()) {
      for (const auto& item : obs.items) {
        if (item->GetName() != reachId || item->GetType() != tag) continue;
        // The shorter of the two lists bounds the loop, so mismatched lengths never read past
        // either list.
        const std::size_t n = std::min(item->dates.size(), item->values.size());
        for (std::size_t i = 0; i < n; ++i) {
          s.points.append(QPointF(chartconv::DailyX(settings.dates, start, item->dates[i]), item->values[i]));
        }
      }
    }
    description.series.push_back(std::move(s));
  }
  SetChart(k, description);
}
