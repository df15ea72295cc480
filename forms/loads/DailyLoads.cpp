#include "loads/DailyLoads.h"

#include "CParSet.h"
#include "CResultsGroup.h"
#include "CResultsSet.h"
#include "app/ResultsLookup.h"
#include "app/WindowTag.h"
#include "app/Workspace.h"
#include "charts/ChartStack.h"
#include "land/LandscapeLegend.h"
#include "platform/ChartDescription.h"
#include "platform/ChartView.h"

TDailyLoadsForm::TDailyLoadsForm(Workspace& workspace, QWidget* parent)
    : LoadsWindow(workspace, parent, kCaption, windowtag::DailyLoads, resultfile::Kind::kDailyLoads) {
  setMinimumSize(626, 423);
  resize(kOpeningSize);

  Charts = new ChartStack({}, kChartCount, this, kCaption);
  Charts->SetSettingsSource([this] { return ReadChartSettings(this->workspace); });
  Charts->SetColumns(kGridColumns);
  Charts->SetAlignedPlots(true);  // one day at one x down each column
  Charts->SetZoomAllRange(ChartStack::ZoomAllRange::SamePixels);
  for (platform::ChartView* chart : Charts->Charts()) {
    chart->setToolTip(QStringLiteral("Double-click to enlarge / reduce"));
    chart->setProperty("Tag", chart->objectName().mid(5).toInt() - 1);
  }
  LandLegend = new LandscapeLegend(LandscapeLegend::Kind::CheckBoxes, LandscapeUnits().shortNames,
                                   LandscapeUnits().colours, this);
  connect(LandLegend, &LandscapeLegend::UnitToggled, this, [this] { Redraw(); });
  // An enlarged chart has room for more labels.
  connect(Charts, &ChartStack::EnlargedChanged, this, [this] { Redraw(); });
  // The stack lays its charts out itself, 7 pixels apart and 8 from its
  // sides, inside a 2-pixel frame: it is kept large enough for the grid,
  // while an enlarged chart fits the room the window has.
  const int rows = (kChartCount + kGridColumns - 1) / kGridColumns;
  const QSize grid(kGridColumns * kSmallestChart.width() + (kGridColumns - 1) * 7 + 2 * 8 + 4,
                   rows * kSmallestChart.height() + (rows + 1) * 7 + 4);
  const QSize enlarged = Charts->minimumSize();
  Charts->setMinimumSize(grid);
  connect(Charts, &ChartStack::EnlargedChanged, this,
          [this, grid, enlarged] { Charts->setMinimumSize(Charts->Enlarged() ? enlarged : grid); });
  ArrangeGrid(Charts, LandLegend);
  Redraw();
}

platform::ChartView* TDailyLoadsForm::Chart(int tag) const { return Charts->Chart(tag); }

std::vector<platform::ChartView*> TDailyLoadsForm::AllCharts() const { return Charts->Charts(); }

void TDailyLoadsForm::Fill(const CResultsSet* set, const ChartSettings& settings) {
  const Units& units = LandscapeUnits();
  // Days and start from the results shown, never from a parameter set loaded since.
  const int days = resultslookup::Days(Results());
  const dateCl::Date start = set ? set->startDate : (workspace.parSet ? workspace.parSet->startDate : dateCl::Date());
  const double firstX = chartconv::DailyFirstX(settings.dates, start);
  for (int t = 0; t < kChartCount; ++t) {
    platform::ChartDescription description;
    chartconv::ApplyAppearance(description, settings, loads::LandFluxNames()[t], loads::DailyUnit(t));
    chartconv::ApplyDailyAxis(description, settings, start, days);
    description.gradientEnd = chartconv::kLightBlue;
    // No fixed 0 below: a unit's line at 0 would lie on the plot's frame.
    if (Charts->EnlargedChart() != Charts->Chart(t)) {
      // Three values and three dates fit beside and under a chart of the
      // grid; there, dates are months.
      description.left.labelSteps = 3;
      description.bottom.tickCount = 3;
      description.bottom.dateFormat = kGridDateLabels;
      description.margin = 1;
    }
    description.legend = false;
    for (int i = 0; i < units.count; ++i) {
      platform::SeriesDescription line;
      line.kind = platform::SeriesKind::FastLine;
      line.title = units.shortNames.value(i);
      line.colour = units.colours[static_cast<std::size_t>(i)];
      line.showInLegend = false;
      // A unit switched off keeps its values, undrawn.
      line.visible = LandLegend->Shown(i);
      line.points = chartconv::DailyPoints(resultslookup::LandDailyFlux(set, i, t), firstX, days);
      description.series.push_back(std::move(line));
    }
    ApplyUserMaximum(description);
    Charts->Chart(t)->SetDescription(description);
  }
}
