#include "platform/ChartView.h"

#include <gtest/gtest.h>

#include <QGraphicsPolygonItem>

#include <QFile>
#include <QGraphicsLayout>
#include <QGraphicsTextItem>
#include <QLegend>
#include <cmath>
#include <optional>
#include <string>
#include <QGraphicsSimpleTextItem>
#include <QXYSeries>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QValueAxis>
#include <QElapsedTimer>

#include "platform/AxisScale.h"
#include "platform/Printer.h"
#include "platform/Services.h"
#include "support/FormsTest.h"

using platform::AxisSide;
using platform::ChartDescription;
using platform::ChartView;
using platform::SeriesDescription;
using platform::SeriesKind;

namespace {

// Two daily series on a date axis and one on the right axis, 30 days from
// 1 March 2001 (day number 36951).
ChartDescription DailyChart() {
  ChartDescription description;
  description.title = {"Discharge"};
  description.left.title = "m³ / s";
  description.bottom.dateLabels = true;
  description.bottom.minimum = 36951;
  description.bottom.maximum = 36951 + 30;
  std::vector<double> flow, scenario, her;
  for (int d = 0; d < 30; ++d) {
    flow.push_back(2 + std::sin(d / 4.0));
    scenario.push_back(1.5 + std::cos(d / 5.0));
    her.push_back(d % 7);
  }
  description.series.push_back(SeriesDescription::Daily(SeriesKind::FastLine, "Simulated", Qt::blue, flow, 36951));
  description.series.push_back(SeriesDescription::Daily(SeriesKind::FastLine, "Scenario", Qt::green, scenario, 36951));
  SeriesDescription h = SeriesDescription::Daily(SeriesKind::Line, "HER", Qt::red, her, 36951);
  h.verticalAxis = AxisSide::Right;
  description.right.title = "HER (mm)";
  description.series.push_back(h);
  return description;
}

ChartDescription BarChart() {
  ChartDescription description;
  description.title = {"Loads"};
  SeriesDescription bars;
  bars.kind = SeriesKind::Bar;
  bars.title = "Load";
  bars.colour = Qt::red;
  bars.points = {{0, 4}, {1, 10}, {2, 6}};
  bars.labels = {"A", "B", "C"};
  description.series.push_back(bars);
  description.bottom.categories = {{0, "A"}, {1, "B"}, {2, "C"}};
  return description;
}

struct ShownChart {
  explicit ShownChart(const ChartDescription& description, QSize size = {500, 300}) {
    view.resize(size);
    view.SetDescription(description);
    view.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
  }
  ChartView view;
};

TEST(ChartViewTest, DrawsTheDescriptionAndHoldsItsPointsAsGiven) {
  ShownChart shown(DailyChart());
  ChartView& view = shown.view;
  const ChartDescription& description = view.Description();
  ASSERT_EQ(description.series.size(), 3u);
  for (int s = 0; s < 3; ++s) {
    const QList<QPointF> drawn = view.DrawnPoints(s);
    ASSERT_EQ(drawn.size(), 30) << s;
    for (int d = 0; d < 30; ++d) {
      EXPECT_NEAR(drawn[d].x(), 36951 + d, 1e-6) << s;  // date axis and back
      EXPECT_DOUBLE_EQ(drawn[d].y(), description.series[s].points[d].y());
    }
  }
  const QImage image = view.Render(QSize(640, 360));
  if (qEnvironmentVariableIsSet("OSKO_KEEP_IMAGES")) image.save("/tmp/chartview-test.png");
  EXPECT_EQ(image.size(), QSize(640, 360));
  // Something was drawn in blue, the first series' colour.
  bool blue = false;
  for (int y = 0; y < image.height() && !blue; ++y)
    for (int x = 0; x < image.width() && !blue; ++x) {
      const QColor c = image.pixelColor(x, y);
      blue = c.blue() > 200 && c.red() < 60 && c.green() < 60;
    }
  EXPECT_TRUE(blue);
  // Rendering to an image leaves the view's own size alone.
  EXPECT_EQ(view.size(), QSize(500, 300));
}

TEST(ChartViewTest, FixedAndAutomaticRanges) {
  ChartDescription description = DailyChart();
  description.left.maximum = 10;  // minimum stays automatic
  ShownChart shown(description);
  EXPECT_EQ(shown.view.AxisRange(AxisSide::Bottom), std::make_pair(36951.0, 36981.0));
  const auto [lo, hi] = shown.view.AxisRange(AxisSide::Left);
  EXPECT_EQ(hi, 10);
  // The smallest value of both left series (1.5 + cos(...)) is about 0.5:
  // the automatic end goes down to the round label 0 below it.
  EXPECT_EQ(lo, 0);
  // HER 0..6: a line on 0 keeps 3 % of the range from the frame; 6 is a
  // label, so the top goes one label further.
  const auto [herLo, herHi] = shown.view.AxisRange(AxisSide::Right);
  EXPECT_NEAR(herLo, -0.18, 1e-9);
  EXPECT_NEAR(herHi, 8, 1e-9);
}

// Automatic ends leave room beyond the data, at least 3 % of the range: the
// top on the first label beyond that, the bottom on a round label or at the
// room; fixed ends stay; bars keep their base at 0. A fixed top (a user's
// limit) at or below every value is still the top: the bottom goes to 0
// under it, or a label step below it where it is not above 0, and the
// values run off above it.
TEST(ChartViewTest, AutomaticEndsLeaveRoomBeyondTheData) {
  struct Case {
    double lo, hi;
    bool bars;
    double expectLo, expectHi;
    std::optional<double> top = std::nullopt;
  };
  const Case cases[] = {
      {0.5, 97, false, 0.5 - 2.895, 100},  // above the label 100; 0 too close below
      {0, 100, false, -3, 125},            // on labels: 3 % below, a label more on top
      {0.0438, 1.65, false, 0.0438 - 0.048186, 2},
      {-12, -2, false, -12.5, 0},        // labels beyond with room
      {0, 8, true, 0, 10},               // bars from 0: base kept, a label more on top
      {0, 0, true, 0, 2},                // bars all of height 0 stand on the base too
      {1e6, 2e6, false, 9.7e5, 2.25e6},  // SOC: 3 % below, a label more on top
      {19.5, 23.1, false, 0, 3, 3.0},    // a day's DOC above a limit set on a low day
      {1.77, 35, false, 0, 1, 1.0},      // a reach's DOC above a limit set on another
      {3, 3, false, 0, 3, 3.0},          // every value on the limit
      {-3, 10, false, -6, -5, -5.0},     // a limit below 0: a label step below it
      {-0.4, 3, false, -0.6, -0.5, -0.5},
      {0, 0, false, -1, 0, 0.0},         // a flat 0 under a top of 0: a unit below it
      {2, 35, false, 2 - 0.03, 3, 3.0},  // values below the limit too: the bottom as ever
  };
  for (const Case& c : cases) {
    ChartDescription description;
    SeriesDescription s;
    s.kind = c.bars ? SeriesKind::Bar : SeriesKind::Line;
    s.points = {{1, c.lo}, {2, c.hi}};
    if (c.bars) s.points = {{1, c.hi}, {2, c.hi / 2}};
    description.series.push_back(s);
    description.left.maximum = c.top;
    ShownChart shown(description);
    const auto [lo, hi] = shown.view.AxisRange(AxisSide::Left);
    const std::string at = std::to_string(c.lo) + ".." + std::to_string(c.hi) +
                           (c.top ? ", top " + std::to_string(*c.top) : std::string());
    EXPECT_NEAR(lo, c.expectLo, 1e-9 * std::max(1.0, std::fabs(c.hi))) << at;
    EXPECT_NEAR(hi, c.expectHi, 1e-9 * std::max(1.0, std::fabs(c.hi))) << at;
  }
}

// The tick labels of a number axis as drawn: the chart's text items left of
// the plot (the charts here have no titles).
std::vector<std::pair<double, QString>> LeftLabels(ChartView& view) {
  std::vector<std::pair<double, QString>> labels;
  const QRect plot = view.PlotRect();
  for (QGraphicsItem* item : view.scene()->items()) {
    auto* text = dynamic_cast<QGraphicsTextItem*>(item);
    if (!text || !text->isVisible() || text->toPlainText().isEmpty()) continue;
    const QRect box = view.mapFromScene(text->sceneBoundingRect()).boundingRect();
    if (box.right() > plot.left() + 1) continue;
    labels.push_back({view.PixelToValue(AxisSide::Left, box.center().y()), text->toPlainText()});
  }
  std::sort(labels.begin(), labels.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return labels;
}

// A user's limit is held in single precision: 2.8 is 2.79999995, which the
// label 2.8 lay above, so the top drawn had no label (and the bottom of an
// axis under a limit below 0 none either). An end on a label is labelled.
TEST(ChartViewTest, ALimitHeldInSinglePrecisionIsLabelledWhereItStandsOnALabel) {
  const struct {
    double lo, hi;  // the values drawn
    float limit;
    const char* bottom;  // the lowest label
    const char* top;     // the highest, at the top drawn
  } cases[] = {
      {2.5, 3.5, 2.8f, nullptr, "2.8"},
      {0.6, 0.9, 0.6f, "0.0", "0.6"},  // every value at or above the limit as typed
      {-0.9, -0.1, -0.6f, nullptr, "-0.6"},
      {-0.4, 3, -0.5f, "-0.6", "-0.5"},  // a limit below 0 under every value: two labels
      {-0.2, 3, -0.3f, "-0.4", "-0.3"},
      // The chart pack adds the step up from the first label: 2.6 + 0.1 + ...
      // came out a hair above 3, and the top went unlabelled; it counts the
      // first label from 0, which put it a step above a bottom of 3 x 0.1.
      {2.55, 3.2, 3.0f, nullptr, "3.0"},
      {0.33, 0.75, 0.8f, "0.3", "0.8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi << " under " << c.limit);
    ChartDescription description;
    SeriesDescription line;
    line.kind = SeriesKind::Line;
    line.points = {{1, c.lo}, {2, c.hi}};
    description.series.push_back(line);
    description.left.maximum = double(c.limit);
    ShownChart shown(description);
    const std::vector<std::pair<double, QString>> labels = LeftLabels(shown.view);
    ASSERT_GE(labels.size(), 2u);
    const auto [lo, hi] = shown.view.AxisRange(AxisSide::Left);
    EXPECT_NEAR(hi, c.limit, 1e-6);
    EXPECT_EQ(labels.back().second, QString(c.top));
    EXPECT_NEAR(labels.back().first, hi, (hi - lo) / 50);
    if (c.bottom) {
      EXPECT_EQ(labels.front().second, QString(c.bottom));
      EXPECT_NEAR(labels.front().first, lo, (hi - lo) / 50);
    }
  }
}

// In short stacked plots a line at a round maximum ran along the top
// gridline, two pixels under the frame: data reaching the top label get one
// label more, so the line keeps a gridline's room below the frame.
TEST(ChartViewTest, ALineAtARoundMaximumOfAShortPlotStaysALabelUnderTheFrame) {
  int onLabel = 0;
  for (int height : {130, 160, 260}) {
    for (double top : {0.6, 5.0, 40.0, 40000.0, 400000.0}) {
      SCOPED_TRACE(testing::Message() << top << " in " << height << " px");
      ChartDescription description;
      SeriesDescription line;
      line.kind = SeriesKind::FastLine;
      for (int d = 0; d < 50; ++d) line.points.append(QPointF(d, top * (d % 10) / 9.0));
      description.series.push_back(line);
      description.left.labelSteps = 3;
      ShownChart shown(description, QSize(260, height));
      ChartView& view = shown.view;
      const auto [lo, hi] = view.AxisRange(AxisSide::Left);
      std::vector<double> labels;
      for (const auto& [at, text] : LeftLabels(view)) labels.push_back(platform::AxisLocale().toDouble(text));
      ASSERT_GE(labels.size(), 2u);
      const double step = labels[1] - labels[0];
      // The top is a label; the one after the maximum's when it has one.
      EXPECT_NEAR(hi, labels.back(), 1e-9 * top);
      if (std::find_if(labels.begin(), labels.end(), [&](double l) { return std::fabs(l - top) < 1e-9 * top; }) !=
          labels.end()) {
        EXPECT_NEAR(hi, top + step, 1e-9 * top);
        ++onLabel;
      }
      EXPECT_GE(view.ValueToPixel(AxisSide::Left, top) - view.PlotRect().top(), 8.0);
      EXPECT_NEAR(lo, -0.03 * top, 1e-9 * top);  // the bottom keeps its 3 %
    }
  }
  EXPECT_GE(onLabel, 5);  // the case this is about was met
}

// "kg C / ha / day" is longer than a small chart's plot is high: it went
// whole and was cut short, and beside labels of one narrow digit the chart
// pack cut even its two lines. It goes on lines that fit, beside any labels.
TEST(ChartViewTest, AVerticalTitleLongerThanThePlotGoesOnLinesInsteadOfBeingCutShort) {
  for (double top : {2.0, 0.1, 400.0}) {
    SCOPED_TRACE(top);
    ChartDescription description;
    description.left.title = "kg C / ha / day";
    description.left.labelSteps = 3;
    SeriesDescription line;
    line.kind = SeriesKind::FastLine;
    for (int d = 0; d < 30; ++d) line.points.append(QPointF(d, top * (d % 5) / 4));
    description.series.push_back(line);
    ShownChart shown(description, QSize(240, 135));
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.view.ElidedTexts(), QStringList());
    const QAbstractAxis* axis = shown.view.chart()->axes(Qt::Vertical).front();
    EXPECT_TRUE(axis->titleText().contains("<br>"));
    EXPECT_EQ(QString(axis->titleText()).replace("<br>", " "), "kg C / ha / day");
    // The description keeps its one line; a taller chart shows it so.
    EXPECT_EQ(shown.view.Description().left.title, "kg C / ha / day");
    shown.view.resize(240, 300);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(axis->titleText(), "kg C / ha / day");
    EXPECT_EQ(shown.view.ElidedTexts(), QStringList());
  }
}

// Each axis one notation and one number of decimals, its labels at round
// steps (1, 2, 2.5 or 5 x 10^n); plain with thousands grouped from 0.001 up
// to 10^7, else one scientific form. Mixed "2E+06" and "500,000" and
// "5E+03" on a volume axis were the faults.
TEST(ChartViewTest, TickLabelsUseOneNotationAndOneDecimalCountAtRoundSteps) {
  const QLocale locale = platform::AxisLocale();
  const QString group = QRegularExpression::escape(locale.groupSeparator());
  const QString point = QRegularExpression::escape(locale.decimalPoint());
  const QRegularExpression plain("^-?\\d{1,3}(" + group + "\\d{3})*(" + point + "(\\d+))?$");
  const QRegularExpression scientific("^-?\\d(" + point + "(\\d+))?[eE][+-]\\d+$");
  struct Case {
    double lo, hi;
    bool scientific;
  };
  const Case cases[] = {{0, 1, false},          {0.0438, 1.65, false}, {0, 12345, false},   {-3.2, 7.9, false},
                        {5e5, 2.1e6, false},    {0.25, 0.2625, false}, {0, 2e-4, true},     {0, 3e8, true},
                        {1e-5, 1e-4, true},     {5000, 10000, false},  {0, 9.5e6, false},   {-0.002, 0.004, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi);
    ChartDescription description;
    SeriesDescription s;
    s.points = {{1, c.lo}, {2, c.hi}};
    description.series.push_back(s);
    ShownChart shown(description, {500, 400});
    const auto labels = LeftLabels(shown.view);
    ASSERT_GE(labels.size(), 3u);
    int decimals = -1;
    std::vector<double> values;
    for (const auto& [at, text] : labels) {
      const QRegularExpressionMatch m = (c.scientific ? scientific : plain).match(text);
      ASSERT_TRUE(m.hasMatch()) << text.toStdString();
      const int d = static_cast<int>(m.captured(c.scientific ? 2 : 3).size());
      if (decimals < 0) decimals = d;
      EXPECT_EQ(d, decimals) << text.toStdString();
      bool ok = false;
      values.push_back(locale.toDouble(text, &ok));
      EXPECT_TRUE(ok) << text.toStdString();
    }
    // Equal steps of a round size, every label a multiple of the step.
    const double step = values[1] - values[0];
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-6 || std::fabs(mantissa - 2) < 1e-6 || std::fabs(mantissa - 2.5) < 1e-6 ||
                std::fabs(mantissa - 5) < 1e-6)
        << step;
    for (std::size_t k = 1; k < values.size(); ++k) EXPECT_NEAR(values[k] - values[k - 1], step, step * 1e-6);
    EXPECT_NEAR(values[0] / step, std::round(values[0] / step), 1e-6);
  }
}

// A 3D bar beyond a limit of the user's had its front cut at the plot's
// edge, but its side and top faces drawn whole above the plot, over the
// title. Its faces now end at the edge, and a bar within the plot keeps both.
TEST(ChartViewTest, A3DBarBeyondTheAxisEndIsCutAtThePlotsEdgeFacesAndAll) {
  for (const SeriesKind kind : {SeriesKind::Bar, SeriesKind::HorizontalBar}) {
    const bool horizontal = kind == SeriesKind::HorizontalBar;
    SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
    ChartDescription description = BarChart();
    description.threeD = true;
    SeriesDescription& bars = description.series[0];
    bars.kind = kind;
    if (horizontal) {
      for (QPointF& p : bars.points) p = QPointF(p.y(), p.x());
      std::swap(description.bottom.categories, description.left.categories);
      description.bottom.maximum = 7;  // cuts B (10)
    } else {
      description.left.maximum = 7;
    }
    ShownChart shown(description);
    const QRectF plot = shown.view.chart()->plotArea();
    // Faces stand out of the plot by the depth, up and to the right, but
    // never beyond the end of the axis the limit cuts.
    const double depth = description.depth;
    const QRectF room = plot.adjusted(-0.5, -depth - 0.5, depth + 0.5, 0.5);
    int faces = 0;
    for (QGraphicsItem* item : shown.view.chart()->childItems()) {
      auto* face = dynamic_cast<QGraphicsPolygonItem*>(item);
      if (!face || !face->isVisible()) continue;
      ++faces;
      const QRectF drawn = face->polygon().boundingRect();
      EXPECT_TRUE(room.contains(drawn));
      if (horizontal) {
        EXPECT_LE(drawn.right(), plot.right() + 0.5);
      } else {
        EXPECT_GE(drawn.top(), plot.top() - 0.5);
      }
    }
    EXPECT_EQ(faces, 5);  // A and C two each, B the one along it
  }
}

// Observed points at the top or bottom of the data were cut in half by the
// plot's edge; each marker lies wholly inside the plot, also after the
// window grows or shrinks.
TEST(ChartViewTest, PointMarkersLieWhollyInsideThePlot) {
  ChartDescription description;
  SeriesDescription line;
  line.points = {{1, 2}, {2, 4}, {3, 3}};
  SeriesDescription observed;
  observed.kind = SeriesKind::Point;
  observed.markerSize = 8;
  observed.points = {{1.5, 1}, {2.5, 4.05}};
  description.series = {line, observed};
  ShownChart shown(description, {400, 120});
  ChartView& view = shown.view;
  for (QSize size : {QSize(400, 120), QSize(600, 500), QSize(300, 90)}) {
    view.resize(size);
    for (int k = 0; k < 5; ++k) QCoreApplication::processEvents();
    const QRectF plot = view.PlotRect();
    for (const QPointF& p : observed.points) {
      const QPointF at(view.ValueToPixel(AxisSide::Bottom, p.x()), view.ValueToPixel(AxisSide::Left, p.y()));
      const QRectF marker(at - QPointF(4, 4), QSizeF(8, 8));
      EXPECT_TRUE(plot.contains(marker)) << size.height() << ": " << p.y();
    }
  }
}

// The markers of a series' first and last points are drawn whole: the room
// kept for them beyond the data is measured in pixels, so it holds on a small
// plot, at the opening size and after each resize. A profile's line marks its
// reaches on a category axis, observations are points on a date axis.
TEST(ChartViewTest, MarkersOfTheFirstAndLastPointsAreDrawnWholeAtEverySize) {
  struct Case {
    const char* name;
    SeriesKind kind;
    bool pointMarkers;
    double markerSize;
    double radius;  // of the marker drawn
    bool categories;
    bool dates;
  };
  const Case cases[] = {
      {"line of reaches", SeriesKind::FastLine, true, 5, 5, true, false},
      {"line on numbers", SeriesKind::Line, true, 6, 6, false, false},
      {"observed points", SeriesKind::Point, false, 8, 4, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChartDescription description;
    SeriesDescription s;
    s.kind = c.kind;
    s.pointMarkers = c.pointMarkers;
    s.markerSize = c.markerSize;
    // The first point is the lowest, the last the highest.
    const double x0 = c.dates ? 36951 : 1;
    s.points = {{x0, 0.5}, {x0 + 1, 3}, {x0 + 2, 2}, {x0 + 3, 6}};
    if (c.categories)
      for (int k = 0; k < 4; ++k) description.bottom.categories.emplace_back(x0 + k, QString::number(k + 1));
    description.bottom.dateLabels = c.dates;
    description.series = {s};
    ShownChart shown(description, {420, 160});
    ChartView& view = shown.view;
    for (QSize size : {QSize(420, 160), QSize(900, 600), QSize(240, 110)}) {
      if (size != view.size()) {
        view.resize(size);
        for (int k = 0; k < 5; ++k) QCoreApplication::processEvents();
      }
      const QRectF plot = view.PlotRect();
      for (const QPointF& p : {s.points.front(), s.points.back()}) {
        const QPointF at(view.ValueToPixel(AxisSide::Bottom, p.x()), view.ValueToPixel(AxisSide::Left, p.y()));
        const QRectF marker(at - QPointF(c.radius, c.radius), QSizeF(2 * c.radius, 2 * c.radius));
        EXPECT_TRUE(plot.contains(marker)) << size.width() << " x " << size.height() << ": point " << p.x();
      }
    }
  }
}

// Bars are made afresh at each redraw while a line keeps its series object:
// the line went under bars drawn after it. It stays on top.
TEST(ChartViewTest, ALineStaysOverTheBarsBeforeItAfterASecondRedraw) {
  ChartDescription description;
  SeriesDescription bars;
  bars.kind = SeriesKind::Bar;
  bars.colour = Qt::red;
  bars.outline = false;
  bars.barWidth = 1.0;
  bars.points = {{1, 10}, {2, 10}, {3, 10}};
  SeriesDescription line;
  line.colour = Qt::blue;
  line.lineWidth = 3;
  line.verticalAxis = AxisSide::Right;
  line.points = {{0.5, 0.5}, {3.5, 0.5}};
  description.series = {bars, line};
  description.right.minimum = 0;
  description.right.maximum = 1;
  description.left.minimum = 0;
  description.left.maximum = 20;
  ShownChart shown(description);
  ChartView& view = shown.view;
  for (int redraw = 0; redraw < 2; ++redraw) {
    view.SetDescription(description);
    QCoreApplication::processEvents();
    const QImage image = view.grab().toImage();
    const QPoint at(int(view.ValueToPixel(AxisSide::Bottom, 2)), int(view.ValueToPixel(AxisSide::Right, 0.5)));
    const QColor colour = image.pixelColor(at);
    EXPECT_GT(colour.blue(), 200) << redraw;
    EXPECT_LT(colour.red(), 100) << redraw;
  }
}

// A legend entry that appears ("Scenario" after a scenario run) was drawn on
// top of the first one, without its name, until a resize.
TEST(ChartViewTest, ALegendEntryThatAppearsIsLaidOutBesideTheOthers) {
  ChartDescription description = DailyChart();
  description.legend = true;
  description.series[1].showInLegend = false;
  ShownChart shown(description);
  description.series[1].showInLegend = true;
  shown.view.SetDescription(description);
  for (int k = 0; k < 3; ++k) QCoreApplication::processEvents();
  // Laid out as a view drawn with the entry from the start.
  ShownChart fresh(description);
  auto entries = [](ChartView& view) {
    std::vector<std::pair<QString, QRectF>> out;
    QList<QGraphicsItem*> items = view.chart()->legend()->childItems();
    while (!items.isEmpty()) {
      QGraphicsItem* item = items.takeLast();
      for (QGraphicsItem* child : item->childItems()) items.push_back(child);
      if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && item->isVisible())
        out.push_back({text->toPlainText(), text->sceneBoundingRect()});
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
  };
  const auto now = entries(shown.view), expected = entries(fresh.view);
  ASSERT_EQ(now.size(), 3u);
  EXPECT_EQ(now, expected);
}

TEST(ChartViewTest, PixelsAndValuesConvertBothWaysOnPlainAndInvertedAxes) {
  for (bool inverted : {false, true}) {
    ChartDescription description = DailyChart();
    description.left.inverted = inverted;
    description.left.minimum = 0;
    description.left.maximum = 4;
    ShownChart shown(description);
    ChartView& view = shown.view;
    const QRect plot = view.PlotRect();
    ASSERT_GT(plot.width(), 100);
    EXPECT_NEAR(view.PixelToValue(AxisSide::Bottom, plot.left()), 36951, 0.2);
    EXPECT_NEAR(view.PixelToValue(AxisSide::Bottom, plot.left() + plot.width()), 36981, 0.2);
    EXPECT_NEAR(view.PixelToValue(AxisSide::Left, plot.top()), inverted ? 0 : 4, 0.05) << inverted;
    for (double v : {0.5, 2.0, 3.75}) EXPECT_NEAR(view.PixelToValue(AxisSide::Left, view.ValueToPixel(AxisSide::Left, v)), v, 1e-9);
  }
}

TEST(ChartViewTest, ZoomToARectangleAndUndoIt) {
  ChartDescription description = DailyChart();
  description.left.minimum = 0;
  description.left.maximum = 4;
  ShownChart shown(description);
  ChartView& view = shown.view;
  const QRect plot = view.PlotRect();
  const QRect leftHalf(plot.left(), plot.top(), plot.width() / 2, plot.height() / 2);
  view.ZoomTo(leftHalf);
  EXPECT_TRUE(view.IsZoomed());
  const auto [x0, x1] = view.AxisRange(AxisSide::Bottom);
  EXPECT_NEAR(x0, 36951, 0.2);
  EXPECT_NEAR(x1, 36966, 0.3);
  const auto [y0, y1] = view.AxisRange(AxisSide::Left);
  EXPECT_NEAR(y0, 2, 0.05);
  EXPECT_NEAR(y1, 4, 0.05);
  // The description is untouched by the zoom.
  EXPECT_EQ(*view.Description().bottom.maximum, 36981);

  view.UndoZoom();
  EXPECT_FALSE(view.IsZoomed());
  EXPECT_EQ(view.AxisRange(AxisSide::Bottom), std::make_pair(36951.0, 36981.0));

  // A new description replaces a zoom.
  view.ZoomTo(leftHalf);
  view.SetDescription(description);
  EXPECT_FALSE(view.IsZoomed());
  EXPECT_EQ(view.AxisRange(AxisSide::Left), std::make_pair(0.0, 4.0));
}

TEST(ChartViewTest, AClickOnABarReportsTheSeriesAndThePointIndex) {
  ShownChart shown(BarChart());
  ChartView& view = shown.view;
  QSignalSpy clicked(&view, &ChartView::SeriesClicked);
  const QPoint middleBar(int(view.ValueToPixel(AxisSide::Bottom, 1.0)), int(view.ValueToPixel(AxisSide::Left, 5.0)));
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, middleBar);
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked[0][0].toInt(), 0);
  EXPECT_EQ(clicked[0][1].toInt(), 1);
  // Bars read back as (position, length).
  EXPECT_EQ(view.DrawnPoints(0), QList<QPointF>({{0, 4}, {1, 10}, {2, 6}}));
  // Their lengths start at zero; their positions take half a bar either side.
  EXPECT_EQ(view.AxisRange(AxisSide::Left).first, 0);
  EXPECT_NEAR(view.AxisRange(AxisSide::Bottom).first, -0.35, 1e-9);
}

// Years of daily bars are drawn as one shape; each bar still reads back and
// answers a click as its own.
TEST(ChartViewTest, DailyBarsReadBackAndAnswerClicksOneByOne) {
  std::vector<double> rain;
  for (int d = 0; d < 730; ++d) rain.push_back(1 + d % 7);
  ChartDescription description;
  description.bottom.dateLabels = true;
  description.series.push_back(SeriesDescription::Daily(SeriesKind::Bar, "Rainfall", Qt::blue, rain, 36951));
  ShownChart shown(description, {1400, 300});
  ChartView& view = shown.view;
  const QList<QPointF> drawn = view.DrawnPoints(0);
  ASSERT_EQ(drawn.size(), 730);
  for (int d : {0, 365, 729}) EXPECT_EQ(drawn[d], QPointF(36951 + d, rain[d])) << d;

  QSignalSpy clicked(&view, &ChartView::SeriesClicked);
  const int bar = 400;  // 6 mm high
  const QPoint middle(int(std::lround(view.ValueToPixel(AxisSide::Bottom, 36951 + bar))),
                      int(view.ValueToPixel(AxisSide::Left, rain[bar] / 2)));
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, middle);
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked[0][0].toInt(), 0);
  EXPECT_EQ(clicked[0][1].toInt(), bar);
}

TEST(ChartViewTest, MouseActionsAreReportedInWidgetPixels) {
  ShownChart shown(DailyChart());
  ChartView& view = shown.view;
  QSignalSpy pressed(&view, &ChartView::MousePressed);
  QSignalSpy released(&view, &ChartView::MouseReleased);
  QSignalSpy doubled(&view, &ChartView::DoubleClicked);
  QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(100, 80));
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(200, 120));
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, QPoint(150, 90));
  ASSERT_GE(pressed.count(), 1);
  EXPECT_EQ(pressed[0][0].toPoint(), QPoint(100, 80));
  ASSERT_GE(released.count(), 1);
  EXPECT_EQ(released[0][0].toPoint(), QPoint(200, 120));
  ASSERT_EQ(doubled.count(), 1);
  EXPECT_EQ(doubled[0][0].toPoint(), QPoint(150, 90));
}

TEST(ChartViewTest, ANewDescriptionOfOtherKindsReplacesTheSeries) {
  ShownChart shown(DailyChart());
  shown.view.SetDescription(BarChart());
  EXPECT_EQ(shown.view.DrawnPoints(0).size(), 3);
  EXPECT_TRUE(shown.view.DrawnPoints(1).isEmpty());
  ChartDescription pie;
  SeriesDescription slices;
  slices.kind = SeriesKind::Pie;
  slices.points = {{0, 30}, {0, 70}};
  slices.labels = {"Forest", "Moor"};
  pie.series.push_back(slices);
  shown.view.SetDescription(pie);
  EXPECT_EQ(shown.view.DrawnPoints(0), QList<QPointF>({{0, 30}, {1, 70}}));
}

// Bars all below about 1e-12 left their tiny tick step on the value axis;
// the next description's bars were attached under it, and the axis laid out
// a tick for every such step up to the new values, growing without bound.
TEST(ChartViewTest, BarsOfTinyValuesRedrawnWithOrdinaryOnesDoNotRunAwayOnTheOldTickStep) {
  ChartDescription tiny = BarChart();
  for (QPointF& p : tiny.series[0].points) p.setY(1e-15);
  ShownChart shown(tiny);
  auto* axis = qobject_cast<QValueAxis*>(shown.view.chart()->axes(Qt::Vertical).value(0));
  ASSERT_NE(axis, nullptr);
  ASSERT_EQ(axis->tickType(), QValueAxis::TicksDynamic);
  ASSERT_LT(axis->tickInterval(), 1e-14);
  // Every range the axis takes on the way must come with a step that lays
  // out a handful of ticks. One that does not is reported and defused at
  // once, so a return of the fault fails here instead of exhausting memory.
  // (The axis announces a new end before it lays out its ticks.)
  int runaways = 0;
  auto check = [&] {
    if (axis->tickType() == QValueAxis::TicksDynamic && (axis->max() - axis->min()) / axis->tickInterval() > 1000) {
      ++runaways;
      axis->setTickType(QValueAxis::TicksFixed);
    }
  };
  QObject::connect(axis, &QValueAxis::minChanged, axis, check);
  QObject::connect(axis, &QValueAxis::maxChanged, axis, check);

  QElapsedTimer timer;
  timer.start();
  shown.view.SetDescription(BarChart());
  QCoreApplication::processEvents();
  EXPECT_EQ(runaways, 0);
  EXPECT_LT(timer.elapsed(), 1000);
  EXPECT_EQ(shown.view.AxisRange(AxisSide::Left).first, 0.0);
  EXPECT_LE((axis->max() - axis->min()) / axis->tickInterval(), 20);
}

TEST(ChartViewTest, PrintsIntoARectangleOfAOnePagePdf) {
  ShownChart shown(DailyChart());
  platform::Printer& printer = *platform::services().printer;
  printer.SetOrientation(QPageLayout::Landscape);
  printer.SetTitle("Zudidered OSKO-C Time Series");
  ASSERT_TRUE(printer.BeginDoc());
  const QRect page = printer.PageRect();
  EXPECT_GT(page.width(), page.height());  // landscape
  const QRect target(page.width() / 10, page.height() / 10, page.width() * 8 / 10, page.height() / 3);
  QPainter& canvas = printer.Canvas();
  const QTransform before = canvas.transform();
  shown.view.Print(canvas, target);
  EXPECT_EQ(canvas.transform(), before);  // later drawing is in printer pixels again
  canvas.drawRect(target);
  ASSERT_TRUE(printer.EndDoc());
  // The view is back at its own size afterwards.
  EXPECT_EQ(shown.view.chart()->size().toSize(), shown.view.size());

  QFile pdf(printer.PdfPath());
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray bytes = pdf.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression("/Type\\s*/Page\\b")), 1);
  EXPECT_GT(bytes.size(), 5000);
}

}  // namespace

namespace {

TEST(ChartDescriptionTest, ValueTextGroupsThousandsAndDropsTrailingZeros) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {{1234.5, 3, "1,234.5"}, {0.12345, 3, "0.123"}, {2, 3, "2"},
                        {-0.0004, 3, "0"},      {1e6, 0, "1,000,000"}, {-12.3456, 2, "-12.35"}};
  for (const Case& c : cases) {
    SeriesDescription s;
    s.valueDecimals = c.decimals;
    EXPECT_EQ(s.ValueText(c.value).toStdString(), c.text) << c.value;
  }
}

TEST(ChartViewTest, MarksShowEachValueInTheSeriesOwnText) {
  ChartDescription description = BarChart();
  description.series[0].marks = true;
  description.series[0].points[1].setY(10.25);
  ShownChart shown(description);
  QStringList texts;
  for (QGraphicsItem* item : shown.view.chart()->childItems())
    if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item); text && text->isVisible())
      texts << text->text();
  EXPECT_TRUE(texts.contains("4"));
  EXPECT_TRUE(texts.contains("10.25"));
  EXPECT_TRUE(texts.contains("6"));
}

}  // namespace

namespace {

// A redraw hands each daily series over as one list to the series object of
// the previous redraw: one replacement per series, no point added singly.
TEST(ChartViewTest, DailySeriesAreHandedOverWholeToTheSameSeriesObjects) {
  std::vector<double> values(11000);
  for (std::size_t d = 0; d < values.size(); ++d) values[d] = std::sin(d / 50.0);
  ChartDescription description;
  for (int s = 0; s < 3; ++s) description.series.push_back(SeriesDescription::Daily(SeriesKind::FastLine, "s", Qt::blue, values, 1));
  ChartView view;
  view.resize(400, 200);
  view.SetDescription(description);
  const QList<QAbstractSeries*> before = view.chart()->series();
  ASSERT_EQ(before.size(), 3);
  auto* first = qobject_cast<QXYSeries*>(before[0]);
  ASSERT_NE(first, nullptr);
  QSignalSpy replaced(first, &QXYSeries::pointsReplaced);
  QSignalSpy added(first, &QXYSeries::pointAdded);
  description.series[0].points[5000].setY(7);
  view.SetDescription(description);
  EXPECT_EQ(view.chart()->series(), before);
  EXPECT_EQ(replaced.count(), 1);
  EXPECT_EQ(added.count(), 0);
  EXPECT_EQ(view.DrawnPoints(0)[5000], QPointF(5001, 7));
  EXPECT_EQ(view.DrawnPoints(2).size(), 11000);
}

}  // namespace

namespace {

// The foot (a unit under the chart) lies inside the chart's drawn
// background, below the plot, however small the chart.
TEST(ChartViewTest, FootStaysInsideTheChartsBackground) {
  ChartDescription description = DailyChart();
  description.foot = "m³ / s";
  for (const QSize size : {QSize(400, 300), QSize(260, 180)}) {
    ShownChart shown(description, size);
    QGraphicsSimpleTextItem* foot = nullptr;
    for (QGraphicsItem* item : shown.view.chart()->childItems())
      if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item); text && text->text() == description.foot)
        foot = text;
    ASSERT_NE(foot, nullptr);
    QRectF background = shown.view.chart()->rect();
    qreal left = 0, top = 0, right = 0, bottom = 0;
    shown.view.chart()->layout()->getContentsMargins(&left, &top, &right, &bottom);
    background.adjust(left, top, -right, -bottom);
    const QRectF drawn = foot->mapRectToParent(foot->boundingRect());
    EXPECT_TRUE(background.contains(drawn)) << size.width() << " x " << size.height();
    EXPECT_GE(drawn.top(), shown.view.chart()->plotArea().bottom());
  }
}

}  // namespace
