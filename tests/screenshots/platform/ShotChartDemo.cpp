// The chart layer on its own: daily discharge of the example catchment's
// outlet and of its observed reach, with the observations, on a date axis.
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "CObsItem.h"
#include "CResultsSet.h"
#include "ObsVariables.h"
#include "platform/ChartDates.h"
#include "platform/ChartView.h"
#include "platform/SeriesColour.h"
#include "support/ExampleCatchment.h"
#include "support/Shots.h"

namespace {

using namespace platform;

ChartDescription DischargeChart(shots::Context& context) {
  const shots::ExampleCatchment& example = context.Example();
  const CParSet& p = example.parameters;
  const double start = ChartDay(p.startDate);

  ChartDescription description;
  description.title = {"Discharge"};
  description.left.title = QStringLiteral("m³ / s");
  description.left.minorTicks = 4;
  description.bottom.dateLabels = true;
  description.bottom.minimum = start;
  description.bottom.maximum = start + p.timeSteps;
  description.bottom.tickCount = 7;
  description.backgroundGradient = true;
  description.gradientEnd = QColor(128, 128, 255);
  description.plotColour = Qt::white;
  description.legend = true;
  description.legendPlace = LegendPlace::Bottom;

  // The outlet (the largest mean discharge) and the reach that was observed.
  const auto& sets = example.results->sets;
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
  if (second.empty() || second == outlet) {
    second = sets.begin()->first;
    for (const auto& [id, set] : sets)
      if (set->statMean[results::kWholeRunPeriod][0] < sets.at(second)->statMean[results::kWholeRunPeriod][0]) second = id;
  }

  const QColor colours[] = {QColor(0, 0, 200), QColor(0, 150, 0)};
  int k = 0;
  for (const std::string& id : {outlet, second}) {
    if (k == 1 && id == outlet) continue;
    const auto& flow = sets.at(id)->reachDaily[results::kWrittenBlock].values[results::kReachOutflow];
    const QString name = QString::fromStdString(p.reachPars.at(id).name);
    description.series.push_back(SeriesDescription::Daily(SeriesKind::FastLine,
                                            QStringLiteral("Reach %1 %2").arg(QString::fromStdString(id), name),
                                            colours[k++], flow, start));
  }
  for (const CObsItem* item : observations) {
    SeriesDescription observed;
    observed.kind = SeriesKind::Point;
    observed.title = QStringLiteral("Observed at reach %1").arg(QString::fromStdString(item->GetName()));
    observed.colour = Qt::red;
    observed.markerSize = 5;
    for (int i = 0; i < item->GetCount(); ++i) observed.points.append({ChartDay(item->dates[i]), item->values[i]});
    description.series.push_back(observed);
  }

  return description;
}

std::unique_ptr<QWidget> ChartDemo(shots::Context& context) {
  const ChartDescription description = DischargeChart(context);
  const CParSet& p = context.Example().parameters;
  auto window = std::make_unique<QWidget>();
  window->setWindowTitle(QStringLiteral("Chart layer"));
  auto* layout = new QVBoxLayout(window.get());
  auto* caption = new QLabel(QString::fromStdString(p.description));
  QFont bold = caption->font();
  bold.setBold(true);
  caption->setFont(bold);
  layout->addWidget(caption);
  auto* chart = new ChartView;
  chart->SetDescription(description);
  layout->addWidget(chart);
  window->resize(960, 480);
  return window;
}

REGISTER_SHOT("ChartView", ChartDemo);

// A chart printed three times into rectangles of a landscape page drawn at
// 100 pixels per inch, with a frame around each rectangle: what the print
// routines of the chart windows do on a printer's page.
std::unique_ptr<QWidget> PrintedPage(shots::Context& context) {
  ChartView chart;
  chart.resize(700, 220);
  chart.SetDescription(DischargeChart(context));
  QImage page(1169, 827, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter painter(&page);
    for (int r = 0; r < 3; ++r) {
      const QRect target(40, 60 + r * 250, 1089, 230);
      chart.Print(painter, target);
      painter.setPen(Qt::black);
      painter.drawRect(target);
    }
    painter.setFont(QFont("DejaVu Sans", 14, QFont::Bold));
    painter.drawText(QPoint(48, 40), QString::fromStdString(context.Example().parameters.description));
  }
  auto label = std::make_unique<QLabel>();
  label->setPixmap(QPixmap::fromImage(page));
  label->resize(page.size());
  return label;
}

REGISTER_SHOT("ChartView-printed", PrintedPage);

}  // namespace

namespace {

// Every series kind of the layer, on the example's run totals: bars,
// horizontal bars, an area, points and a pie.
std::unique_ptr<QWidget> ChartKinds(shots::Context& context) {
  const shots::ExampleCatchment& example = context.Example();
  const CParSet& p = example.parameters;
  const auto& sets = example.results->sets;

  auto window = std::make_unique<QWidget>();
  auto* grid = new QGridLayout(window.get());

  // Mean discharge per reach as gradient bars with marks, reach ids below.
  ChartDescription bars;
  bars.title = {"Mean discharge", "whole run"};
  bars.left.title = QStringLiteral("m³ / s");
  bars.backgroundGradient = true;
  bars.gradientDirection = GradientDirection::RightLeft;
  SeriesDescription mean;
  mean.kind = SeriesKind::Bar;
  mean.title = "Mean";
  mean.colour = QColor(200, 30, 30);
  mean.gradientBars = true;
  mean.marks = true;
  int i = 0;
  for (const auto& [id, set] : sets) {
    mean.points.append({double(i), set->statMean[results::kWholeRunPeriod][0]});
    bars.bottom.categories.push_back({double(i), QString::fromStdString(id)});
    ++i;
  }
  bars.bottom.grid = false;
  bars.threeD = true;
  bars.foot = "Reach";
  bars.series.push_back(mean);

  // The same as horizontal bars on an inverted axis, maximum on top.
  ChartDescription horizontal;
  horizontal.title = {"Maximum discharge"};
  horizontal.bottom.title = QStringLiteral("m³ / s");
  horizontal.left.inverted = true;
  horizontal.left.grid = false;
  SeriesDescription maximum;
  maximum.kind = SeriesKind::HorizontalBar;
  maximum.title = "Maximum";
  maximum.colour = QColor(40, 90, 200);
  i = 0;
  for (const auto& [id, set] : sets) {
    maximum.points.append({set->statMaximum[results::kWholeRunPeriod][0], double(i)});
    horizontal.left.categories.push_back({double(i), QString::fromStdString(id)});
    ++i;
  }
  horizontal.series.push_back(maximum);

  // Water temperature of the first reach over its first year as an area,
  // every 30th day as a point with its value.
  ChartDescription area;
  area.title = {"Water temperature"};
  area.left.title = QStringLiteral("°C");
  area.bottom.title = "Day of the run";
  const CResultsSet& first = *sets.begin()->second;
  const auto& row = first.reachDaily[results::kWrittenBlock].values[results::kReachWaterTemperature];
  std::vector<double> temperature(row.begin(), row.end());
  temperature.resize(std::min<std::size_t>(temperature.size(), 365));
  area.series.push_back(SeriesDescription::Daily(SeriesKind::Area, "Temperature", QColor(255, 170, 60), temperature, 1));
  SeriesDescription monthly;
  monthly.kind = SeriesKind::Point;
  monthly.title = "Every 30th day";
  monthly.marks = true;
  monthly.colour = Qt::darkRed;
  monthly.marker = MarkerShape::Diamond;
  monthly.markerSize = 9;
  for (std::size_t d = 0; d < temperature.size(); d += 30) monthly.points.append({d + 1.0, temperature[d]});
  area.series.push_back(monthly);

  // A pie of the landscape units' shares of the first reach's catchment.
  ChartDescription pie;
  pie.title = {"Landscape units"};
  pie.legend = true;
  SeriesDescription slices;
  slices.kind = SeriesKind::Pie;
  slices.marks = true;
  slices.patterns = true;
  pie.legendReversed = true;
  SeedSeriesColours();
  for (int u = 0; u < p.landscapeUnitCount; ++u) {
    slices.points.append({double(u), 1.0 + u});
    slices.labels << QStringLiteral("Unit %1").arg(u + 1);
    slices.pointColours.push_back(RandomSeriesColour());
  }
  pie.series.push_back(slices);

  int cell = 0;
  for (const ChartDescription* description : {&bars, &horizontal, &area, &pie}) {
    auto* view = new ChartView;
    view->SetDescription(*description);
    grid->addWidget(view, cell / 2, cell % 2);
    ++cell;
  }
  window->resize(1000, 700);
  return window;
}

REGISTER_SHOT("ChartView-kinds", ChartKinds);

}  // namespace
