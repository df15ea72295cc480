/*
 * Builds the total-loads-by-process window, with a grid of kChartCount bar charts above a swatch
 * legend of the landscape units. Fill then gives chart t the total of flux t for each unit, taken
 * from the given results set. Layout is handed to LoadsWindow's MakeChartGrid and ArrangeGrid, and
 * the constructor calls Redraw once so the charts hold data when the window opens.
 */
#include "loads/AnnualLoads1.h"

#include <QWidget>

#include "app/ResultsLookup.h"
#include "app/WindowTag.h"
#include "land/LandscapeLegend.h"
#include "platform/ChartDescription.h"
#include "platform/ChartView.h"

TAnnualLoads1Form::TAnnualLoads1Form(Workspace& workspace, QWidget* parent)
    : LoadsWindow(workspace, parent, kCaption, windowtag::LoadsByProcess, resultfile::Kind::kAnnualLoads) {
  setMinimumSize(626, 424);
  resize(kOpeningSize);

  // MakeChartGrid fills charts_, which Fill indexes by tag, so it has to run before Redraw at the
  // end of the constructor.
  QWidget* area = MakeChartGrid(kChartCount, kGridColumns, kSmallestChart);
  LandLegend = new LandscapeLegend(LandscapeLegend::Kind::Swatches, LandscapeUnits().shortNames,
                                   LandscapeUnits().colours, this);
  ArrangeGrid(area, LandLegend);
  Redraw();
}

void TAnnualLoads1Form::Fill(const CResultsSet* set, const ChartSettings& settings) {
  const Units& units = LandscapeUnits();
  for (int t = 0; t < kChartCount; ++t) {
    platform::ChartDescription description = BarChart(settings, loads::LandFluxNames()[t], loads::TotalUnit(t));
    platform::SeriesDescription bars;
    bars.kind = platform::SeriesKind::Bar;
    bars.title = loads::LandFluxNames()[t];
    bars.gradientBars = settings.gradientBars;
    bars.showInLegend = false;
    // One bar per unit, in the unit's colour; a unit the results lack has none.
    for (int i = 0; i < units.count; ++i) {
      const std::optional<double> total = resultslookup::LandFluxTotal(set, i, t);
      if (!total) continue;
      // The x value is i + 1, so unit 0's bar sits at 1. A skipped unit leaves a gap at its place
      // instead of moving later bars left.
      bars.points.append(QPointF(i + 1, *total));
      bars.labels.append(units.longNames.value(i));
      // Points, labels and pointColours grow together, so entry j of each list describes the same
      // bar.
      bars.pointColours.push_back(units.colours[static_cast<std::size_t>(i)]);
    }
    description.series.push_back(std::move(bars));
    ApplyUserMaximum(description);
    charts_[static_cast<std::size_t>(t)]->SetDescription(description);
  }
}
