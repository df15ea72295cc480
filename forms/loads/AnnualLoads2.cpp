/*
 * Builds the total-loads-by-landscape window: one bar chart per landscape unit, in a grid sized by
 * the unit count, and a group-box legend with a swatch and caption per drawn flux. Fluxes,
 * BarColour and LegendCaptions share bar order, so bar i is flux Fluxes()[i], coloured
 * BarColour(i) and captioned LegendCaptions()[i]. This lets the legend be built once in the
 * constructor and still key the bars that Fill draws on every redraw.
 */
#include "loads/AnnualLoads2.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <array>

#include "app/ResultsLookup.h"
#include "app/WindowTag.h"
#include "land/LandscapeLegend.h"
#include "platform/ChartDescription.h"
#include "platform/ChartView.h"

namespace {

// The charts' default palette, in bar order.
const std::array<QColor, 20> kPalette = {
    QColor(255, 0, 0),     QColor(0, 128, 0),     QColor(255, 255, 0),   QColor(0, 0, 255),
    QColor(255, 255, 255), QColor(128, 128, 128), QColor(255, 0, 255),   QColor(0, 128, 128),
    QColor(0, 0, 128),     QColor(128, 0, 0),     QColor(0, 255, 0),     QColor(128, 128, 0),
    QColor(128, 0, 128),   QColor(192, 192, 192), QColor(0, 255, 255),   QColor(0, 0, 0),
    QColor(192, 220, 192), QColor(166, 202, 240), QColor(255, 251, 240), QColor(160, 160, 164),
};

// Up to this many units keep the default two columns; more units switch the grid to three.
constexpr int kSmallGridUnits = 6;

}  // namespace

const std::vector<int>& TAnnualLoads2Form::Fluxes() {
  // Built once, on the first call, and shared by the legend and every chart afterwards.
  static const std::vector<int> fluxes = [] {
    std::vector<int> k;
    for (int flux = 0; flux < resultslookup::kLandFluxCount; ++flux)
      if (flux != loads::kPdcStoreOverTime) k.push_back(flux);
    return k;
  }();
  return fluxes;
}

// The index wraps modulo the palette size, so a bar past the last colour reuses colours from the
// start.
QColor TAnnualLoads2Form::BarColour(int bar) { return kPalette[static_cast<std::size_t>(bar) % kPalette.size()]; }

// Indexed by bar position, not by flux index, matching Fluxes() order.
const QStringList& TAnnualLoads2Form::LegendCaptions() {
  static const QStringList captions = {
      "Total PDC in",  "Total DOC in",  "Total DOC out", "Total DIC out", "OL PDC to DOC",
      "ML DOC in",     "ML DOC out",    "OL DIC out",    "ML DIC in",     "ML DIC out",
      "OL DOC to SOC", "OL SOC to DOC", "OL DOC to DIC", "OL SOC to DIC", "OL PDC to DIC",
      "ML DOC to SOC", "ML SOC to DOC", "ML DOC to DIC", "ML SOC to DIC", "OL PDC to SOC",
  };
  return captions;
}

TAnnualLoads2Form::TAnnualLoads2Form(Workspace& workspace, QWidget* parent)
    : LoadsWindow(workspace, parent, kCaption, windowtag::LoadsByLandscape, resultfile::Kind::kAnnualLoads) {
  setMinimumSize(716, 575);
  resize(760, 610);

  const int n = LandscapeUnits().count;
  if (n > kSmallGridUnits) gridCols_ = 3;
  // Ceiling division: 7 units take 3 columns and (7 + 2) / 3 = 3 rows, while 5 units keep 2
  // columns and (5 + 1) / 2 = 3 rows. The max keeps one row when there are no units.
  gridRows_ = std::max(1, (n + gridCols_ - 1) / gridCols_);
  QWidget* area = MakeChartGrid(n, gridCols_);

  Legend = new QGroupBox(this);
  Legend->setObjectName(QStringLiteral("Legend"));
  auto* keys = new QGridLayout(Legend);
  keys->setContentsMargins(8, 6, 8, 6);
  keys->setHorizontalSpacing(12);
  keys->setVerticalSpacing(3);
  for (int i = 0; i < static_cast<int>(Fluxes().size()); ++i) {
    auto* entry = new QHBoxLayout;
    entry->setSpacing(4);
    entry->addWidget(landlegend::MakeSwatch(BarColour(i), Legend));
    auto* caption = new QLabel(LegendCaptions()[i], Legend);
    caption->setObjectName(QStringLiteral("FluxLabel%1").arg(i));
    entry->addWidget(caption, 1);
    // Entry i goes to row i / 5 and column i % 5, so entry 7 lands in row 1, column 2.
    keys->addLayout(entry, i / kLegendColumns, i % kLegendColumns);
  }
  Arrange(area, Legend);
  Redraw();
}

void TAnnualLoads2Form::Fill(const CResultsSet* set, const ChartSettings& settings) {
  const QStringList& fluxes = loads::LandFluxNames();
  for (int u = 0; u < ChartCount(); ++u) {
    const QString& unitName = LandscapeUnits().longNames.value(u);
    platform::ChartDescription description = BarChart(settings, unitName);
    description.left.minimum.reset();  // this window's value axis scales itself
    platform::SeriesDescription bars;
    bars.kind = platform::SeriesKind::Bar;
    bars.title = unitName;
    bars.gradientBars = settings.gradientBars;
    bars.showInLegend = false;
    for (int i = 0; i < static_cast<int>(Fluxes().size()); ++i) {
      // k is the flux index into the results and the names list, while i is the bar position used
      // for x, colour and legend. Because the PDC store is left out, every later flux moves one
      // bar left.
      const int k = Fluxes()[static_cast<std::size_t>(i)];
      const std::optional<double> total = resultslookup::LandFluxTotal(set, u, k);
      if (!total) continue;
      // A missing total leaves a gap at x = i + 1 rather than shifting bars, so each remaining bar
      // keeps the colour its legend entry shows.
      bars.points.append(QPointF(i + 1, *total));
      bars.labels.append(fluxes[k]);
      bars.pointColours.push_back(BarColour(i));
    }
    description.series.push_back(std::move(bars));
    ApplyUserMaximum(description);
    charts_[static_cast<std::size_t>(u)]->SetDescription(description);
  }
}
