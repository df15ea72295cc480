// The surface window on the example calibration: the data grid it hands the
// surface for each period, the run's last day within reach of the day scroll
// bar, variables and tabs, streams, the view controls, the page it prints and
// the notice where there is no OpenGL.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QWindow>
#include <QtDataVisualization/Q3DScene>
#include <QtDataVisualization/Q3DSurface>
#include <QtDataVisualization/Q3DTheme>
#include <QtDataVisualization/QSurface3DSeries>
#include <QtDataVisualization/QValue3DAxis>
#include <QtDataVisualization/QValue3DAxisFormatter>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CResultsGroup.h"
#include "CResultsSet.h"
#include "app/Workspace.h"
#include "charts/ReachSelector.h"
#include "charts/surface.h"
#include "dialogs/Options.h"
#include "platform/AngledLabel.h"
#include "platform/ChartDates.h"
#include "platform/ChartView.h"
#include "platform/Printer.h"
#include "platform/SurfaceView.h"
#include "support/ExampleWorkspace.h"
#include "support/FormsTest.h"
#include "support/PrintedPage.h"

namespace {

struct SurfaceFixture : formstest::ExampleWindowTest<> {
  std::unique_ptr<TSurfaceForm> form;

  // The notice stands in for the surface unless a test asks for OpenGL: the
  // data handed to the surface are the same either way.
  TSurfaceForm& Open(bool openGL = false) {
    form = std::make_unique<TSurfaceForm>(workspace, nullptr, openGL);
    form->show();
    return *form;
  }

  // Opens the window with its surface drawn; its graph, or null.
  Q3DSurface* OpenDrawn();

  void SetPeriod(int days) {
    options->PeriodEdit->setText(QString::number(days));
    options->PeriodEdit->setModified(true);
    emit options->PeriodEdit->editingFinished();
    ASSERT_EQ(options->SurfacePeriod(), days);
  }

  int Days() const { return workspace.calibrationResults->days; }
  const platform::SurfaceDescription& Grid() const { return form->Chart1->Description(); }

  // Row `row` of the reach's daily in-stream table, days [first, end).
  std::vector<double> Results(const std::string& reach, int row, int first, int end) const {
    const auto& values = workspace.calibrationResults->sets.at(reach)->reachDaily[results::kWrittenBlock].values;
    const auto& days = values[static_cast<std::size_t>(row)];
    return std::vector<double>(days.begin() + first, days.begin() + end);
  }

  // The grid is the stream's reaches (rows 1..n, upstream first) by the
  // period's days, each value the reach's result on that day.
  void ExpectGridOfResults(int first, int end, double firstX) {
    SCOPED_TRACE(testing::Message() << "days " << first << " to " << end);
    const platform::SurfaceDescription& grid = Grid();
    ASSERT_EQ(grid.columns.size(), static_cast<std::size_t>(end - first));
    for (int i = first; i < end; ++i) EXPECT_EQ(grid.columns[static_cast<std::size_t>(i - first)], firstX + i);
    const CStream& stream = form->selector->Stream();
    ASSERT_EQ(grid.rows.size(), stream.reaches.size());
    ASSERT_EQ(grid.values.size(), stream.reaches.size());
    for (std::size_t n = 0; n < stream.reaches.size(); ++n) {
      EXPECT_EQ(grid.rows[n], static_cast<double>(n + 1));
      EXPECT_EQ(grid.values[n], Results(stream.reaches[n].id, form->ShownVariable() - 1, first, end))
          << "reach " << stream.reaches[n].id;
    }
  }
};

TEST_F(SurfaceFixture, PeriodOfTheWholeRunIsTheWholeResultsGrid) {
  options->DateCheck->setChecked(false);
  SetPeriod(Days());
  Open();
  EXPECT_EQ(form->TimeTitle1->text(), QString::fromStdString(form->selector->Stream().name));
  EXPECT_EQ(form->TimeTitle2->text(), QString("Day 1 to Day %1").arg(Days()));
  EXPECT_EQ(form->DayScrollBar->minimum(), 1);
  EXPECT_EQ(form->DayScrollBar->maximum(), 1);
  ExpectGridOfResults(0, Days(), 0.0);
  EXPECT_EQ(Grid().xTitle, "Day");
  EXPECT_EQ(Grid().zTitle, "Reach");
  EXPECT_FALSE(Grid().xDates);

  // Longer than the run: still the whole run.
  SetPeriod(Days() + 50);
  form->DrawSurface();
  EXPECT_EQ(form->TimeTitle2->text(), QString("Day 1 to Day %1").arg(Days()));
  ExpectGridOfResults(0, Days(), 0.0);
}

TEST_F(SurfaceFixture, DayScrollBarReachesTheRunsLastDay) {
  options->DateCheck->setChecked(false);
  Open();
  // The default period of 20 days from day 1: days 0 to 19 on the axis.
  EXPECT_EQ(form->TimeTitle2->text(), "Day 1 to Day 20");
  ExpectGridOfResults(0, 20, 0.0);

  // The last start day puts the run's last day at the end of the period.
  EXPECT_EQ(form->DayScrollBar->maximum(), Days() - 19);
  form->DayScrollBar->setValue(form->DayScrollBar->maximum());
  EXPECT_EQ(form->EndDay(), Days());
  EXPECT_EQ(form->TimeTitle2->text(), QString("Day %1 to Day %2").arg(Days() - 19).arg(Days()));
  ExpectGridOfResults(Days() - 20, Days(), 0.0);

  // A shorter period lets the start move further; the range follows.
  SetPeriod(5);
  form->DrawSurface();
  EXPECT_EQ(form->DayScrollBar->maximum(), Days() - 4);
  form->DayScrollBar->setValue(form->DayScrollBar->maximum());
  ExpectGridOfResults(Days() - 5, Days(), 0.0);
}

TEST_F(SurfaceFixture, WithDatesTheDaysAreCalendarDates) {
  options->DateCheck->setChecked(true);
  Open();
  form->DayScrollBar->setValue(11);
  const double start = platform::ChartDay(workspace.parSet->startDate);
  EXPECT_TRUE(Grid().xDates);
  EXPECT_EQ(Grid().xTitle, "Date");
  ExpectGridOfResults(10, 30, start);
}

TEST_F(SurfaceFixture, TabsAndRadioButtonsChooseTheVariable) {
  Open();
  struct Case {
    int tab;
    QRadioButton* TSurfaceForm::*radio;
    int variable;
    const char* title;
    const char* unit;
  };
  const Case cases[] = {
      {0, &TSurfaceForm::RadioButton1, 1, "Discharge", "m³ / s"},
      {0, &TSurfaceForm::RadioButton2, 4, "DOC", "mg C / l"},
      {0, &TSurfaceForm::RadioButton3, 5, "DIC", "mg C / l"},
      {1, &TSurfaceForm::RadioButton1, 2, "Volume", "m³"},
      {1, &TSurfaceForm::RadioButton2, 3, "PDC", "mg C / l"},
      {1, &TSurfaceForm::RadioButton3, 6, "Water temperature", "°C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    form->TabControl1->setCurrentIndex(c.tab);
    QRadioButton* radio = (*form).*c.radio;
    radio->click();
    EXPECT_TRUE(radio->isChecked());
    EXPECT_EQ(radio->text(), QString::fromUtf8(c.title));
    EXPECT_EQ(form->ShownVariable(), c.variable);
    EXPECT_EQ(Grid().title, QString::fromUtf8(c.title));
    EXPECT_EQ(Grid().yTitle, QString::fromUtf8(c.unit));
    ExpectGridOfResults(0, 20, Grid().columns.front());
  }
  // Switching tabs checks the first button and shows its variable.
  form->RadioButton3->click();
  form->TabControl1->setCurrentIndex(0);
  EXPECT_TRUE(form->RadioButton1->isChecked());
  EXPECT_FALSE(form->RadioButton3->isChecked());
  EXPECT_EQ(form->ShownVariable(), 1);
  EXPECT_EQ(Grid().yTitle, QString::fromUtf8("m³ / s"));
}

TEST_F(SurfaceFixture, ReachOfAnotherStreamShowsThatStream) {
  Open();
  ASSERT_TRUE(form->selector->streamBox->isVisibleTo(form.get()));
  EXPECT_FALSE(form->selector->trackBar->isVisibleTo(form.get()));
  const std::string first = form->selector->Stream().id;
  const std::string other = first == "1" ? "2" : "1";
  const CStream& stream = workspace.systemStructure->GetStream(other);
  form->UpdateReach(stream.reaches.back());
  EXPECT_EQ(form->selector->Stream().id, other);
  EXPECT_EQ(form->selector->streamBox->currentText().toStdString(), other);
  EXPECT_EQ(form->TimeTitle1->text(), QString::fromStdString(stream.name));
  ExpectGridOfResults(0, 20, Grid().columns.front());
}

TEST_F(SurfaceFixture, ViewControlsMoveTheCameraAndDefaultsRestoreIt) {
  Open();
  EXPECT_EQ(Grid().camera, platform::SurfaceCamera{});  // 324, 336, 63, -36, 2
  form->RotationScroll->setValue(300);
  form->ElevationScroll->setValue(280);
  form->ZoomScroll->setValue(150);
  form->HOffScroll->setValue(100);
  form->VOffScroll->setValue(-72);
  EXPECT_EQ(Grid().camera, (platform::SurfaceCamera{300, 280, 150, 100, -72}));
  // A redraw keeps the view.
  form->DayScrollBar->setValue(3);
  EXPECT_EQ(Grid().camera, (platform::SurfaceCamera{300, 280, 150, 100, -72}));
  form->DefaultBtn->click();
  EXPECT_EQ(Grid().camera, (platform::SurfaceCamera{324, 336, 66, -36, 2}));
  EXPECT_EQ(form->RotationScroll->value(), 324);
  EXPECT_EQ(form->ElevationScroll->value(), 336);
  EXPECT_EQ(form->ZoomScroll->value(), 66);
  EXPECT_EQ(form->HOffScroll->value(), -36);
  EXPECT_EQ(form->VOffScroll->value(), 2);
  // The value beside each bar shows where Defaults put it.
  for (const QScrollBar* bar :
       {form->RotationScroll, form->ElevationScroll, form->ZoomScroll, form->HOffScroll, form->VOffScroll}) {
    const auto* shown = form->findChild<QLabel*>(bar->objectName() + "Value");
    ASSERT_NE(shown, nullptr) << bar->objectName().toStdString();
    EXPECT_EQ(shown->text(), QString::number(bar->value())) << bar->objectName().toStdString();
  }
}

TEST_F(SurfaceFixture, WithoutOpenGLTheNoticeStandsInAndTheWindowStillWorks) {
  Open(false);
  EXPECT_FALSE(form->Chart1->HasGraph());
  EXPECT_EQ(form->Chart1->Notice(), QString::fromLatin1(platform::SurfaceView::kNoOpenGLNotice));
  EXPECT_TRUE(form->Chart1->RenderImage(QSize(200, 100)).isNull());
  ExpectGridOfResults(0, 20, Grid().columns.front());
  EXPECT_FALSE(form->grab().isNull());

  // The page prints the titles and the notice.
  form->PrintChart();
  EXPECT_EQ(formstest::Fakes().printer.Device().docName(), "OSKO Surface");
  EXPECT_EQ(formstest::PrintedPages(), 1) << "one page";
}

// The graph drew its axis titles a few pixels high; they stand beside it as
// text of the window's own size, bold as the flat charts' axis titles, and
// follow the variable and the date setting.
TEST_F(SurfaceFixture, AxisTitlesAreShownAtTheSizeOfTheOtherChartsTitles) {
  options->DateCheck->setChecked(true);
  Open(platform::SurfaceView::OpenGLAvailable());
  form->TabControl1->setCurrentIndex(1);
  form->RadioButton3->click();  // water temperature
  const platform::SurfaceView& view = *form->Chart1;
  EXPECT_EQ(view.YTitle().Text(), QString::fromUtf8("°C"));
  EXPECT_EQ(view.XTitle().text(), "Date");
  EXPECT_EQ(view.ZTitle().text(), "Reach");
  const QFontMetrics text(QApplication::font());
  for (const QWidget* title : std::initializer_list<const QWidget*>{&view.YTitle(), &view.XTitle(), &view.ZTitle()}) {
    SCOPED_TRACE(title->metaObject()->className());
    EXPECT_TRUE(title->font().bold());
    EXPECT_GE(QFontMetrics(title->font()).height(), text.height());
    // Shown with the surface only; the notice needs no axis titles.
    EXPECT_EQ(title->isVisibleTo(form.get()), view.HasGraph());
  }
  // Upright, and as high as its text is wide.
  EXPECT_EQ(view.YTitle().Angle(), 90);
  EXPECT_GE(view.YTitle().sizeHint().height(), QFontMetrics(view.YTitle().font()).horizontalAdvance("°C"));

  options->DateCheck->setChecked(false);
  form->DrawSurface();
  EXPECT_EQ(view.XTitle().text(), "Day");
}

// Labels an axis with nothing, so that what its labels drew can be told.
class NoLabels : public QValue3DAxisFormatter {
 protected:
  QValue3DAxisFormatter* createNewInstance() const override { return new NoLabels; }
  QString stringForValue(qreal, const QString&) const override { return QString(); }
};

// The labels of an axis as its formatter last put them for a picture: grid
// lines, label positions (0 to 1 along the axis) and texts. Read as they
// stand, not worked out anew: a printed picture fits the labels to the
// page, then to the window again.
struct AxisLabels {
  QList<float> grid, positions;
  QStringList texts;
};
struct FormatterLists : QValue3DAxisFormatter {
  static AxisLabels LastDrawn(const QValue3DAxis& axis) {
    const QValue3DAxisFormatter* f = axis.formatter();
    return {(f->*(&FormatterLists::gridPositions))(), (f->*(&FormatterLists::labelPositions))(),
            (f->*(&FormatterLists::labelStrings))()};
  }
};

// Writes some of an axis's labels where they were, its grid lines kept:
// none, or every other one (those of even or odd index), so that what the
// others drew can be told. The others stand `farOff` along the axis (in
// its lengths): the graph draws the reaches' last label at the axis's end
// however far beyond it it stands, and the height's first at its bottom
// however far below it, so the reaches' stand far before their axis, the
// others' far beyond theirs.
enum class Which { None, Even, Odd };
constexpr float kFarOff = 50;
class SomeLabels : public QValue3DAxisFormatter {
 public:
  SomeLabels(AxisLabels labels, Which which, float farOff = kFarOff)
      : labels_(std::move(labels)), which_(which), farOff_(farOff) {}

 protected:
  QValue3DAxisFormatter* createNewInstance() const override { return new SomeLabels(labels_, which_, farOff_); }
  void recalculate() override {
    gridPositions() = labels_.grid;
    labelPositions().clear();
    labelStrings().clear();
    for (qsizetype i = 0; i < labels_.texts.size(); ++i) {
      const bool shown = which_ != Which::None && (i % 2 == 0) == (which_ == Which::Even);
      if (which_ == Which::None) {
        labelPositions().append(labels_.positions[i]);
        labelStrings().append(QString());
        continue;
      }
      // The graph draws every label of an axis on a card as long as its
      // widest: the others keep their text, far off the picture.
      labelPositions().append(shown ? labels_.positions[i] : farOff_);
      labelStrings().append(labels_.texts[i]);
    }
  }

 private:
  AxisLabels labels_;
  Which which_;
  float farOff_;
};

// The axis's labels as last drawn, without their text.
void Blank(QValue3DAxis& axis) { axis.setFormatter(new SomeLabels(FormatterLists::LastDrawn(axis), Which::None)); }

// Digits as drawn: the pixels of `shown` that differ from `bare`, the same
// picture without the labels, in 8-connected pieces; a digit is a piece at
// least half as tall as the tallest (a point between digits is not).
struct Digits {
  std::vector<int> heights;  // ascending
  int darkest = 255;         // the lowest grey of any digit's pixels
};
// The pixels of `shown` that differ from `bare`, row by row.
std::vector<char> Differing(const QImage& shown, const QImage& bare) {
  const int w = shown.width(), h = shown.height();
  std::vector<char> mask(static_cast<std::size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const QColor a = shown.pixelColor(x, y), b = bare.pixelColor(x, y);
      mask[static_cast<std::size_t>(y) * w + x] =
          std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 60;
    }
  return mask;
}

Digits DigitsBetween(const QImage& shown, const QImage& bare) {
  const int w = shown.width(), h = shown.height();
  std::vector<char> mask = Differing(shown, bare);
  struct Piece {
    int top, bottom, darkest;
  };
  std::vector<Piece> pieces;
  for (int start = 0; start < w * h; ++start) {
    if (!mask[static_cast<std::size_t>(start)]) continue;
    Piece piece{h, -1, 255};
    std::vector<int> open{start};
    mask[static_cast<std::size_t>(start)] = 0;
    int size = 0;
    while (!open.empty()) {
      const int at = open.back();
      open.pop_back();
      ++size;
      const int x = at % w, y = at / w;
      piece.top = std::min(piece.top, y);
      piece.bottom = std::max(piece.bottom, y);
      piece.darkest = std::min(piece.darkest, qGray(shown.pixel(x, y)));
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h || !mask[static_cast<std::size_t>(ny) * w + nx]) continue;
          mask[static_cast<std::size_t>(ny) * w + nx] = 0;
          open.push_back(ny * w + nx);
        }
    }
    if (size >= 3) pieces.push_back(piece);
  }
  int tallest = 0;
  for (const Piece& p : pieces) tallest = std::max(tallest, p.bottom - p.top + 1);
  Digits digits;
  for (const Piece& p : pieces)
    if (2 * (p.bottom - p.top + 1) >= tallest) {
      digits.heights.push_back(p.bottom - p.top + 1);
      digits.darkest = std::min(digits.darkest, p.darkest);
    }
  std::sort(digits.heights.begin(), digits.heights.end());
  return digits;
}

// The reaches' axis gets its plain formatter back, the others theirs from
// the description.
void RestoreLabels(platform::SurfaceView& view, Q3DSurface& graph) {
  graph.axisZ()->setFormatter(new QValue3DAxisFormatter);
  view.SetDescription(view.Description());
}

// The height's and the reaches' digits in the pictures `render` draws: each
// axis's labels alone (the dates stand slanted, their digits touching). The
// reaches' axis gets its plain formatter back afterwards, the height's its own
// from the description.
std::vector<Digits> LabelDigits(platform::SurfaceView& view, Q3DSurface& graph,
                                const std::function<QImage()>& render) {
  const QImage shown = render();
  Blank(*graph.axisY());
  const QImage noHeights = render();
  Blank(*graph.axisZ());
  const QImage bare = render();
  RestoreLabels(view, graph);
  return {DigitsBetween(shown, noHeights), DigitsBetween(noHeights, bare)};
}

// A flat chart's value digits, drawn and told apart the same way.
int FlatChartsDigitHeight() {
  platform::ChartView flat;
  platform::ChartDescription chart;
  const std::vector<double> values{0, 2};
  chart.series.push_back(platform::SeriesDescription::Daily(platform::SeriesKind::Line, "", Qt::blue, values, 1));
  flat.resize(400, 300);
  flat.SetDescription(chart);
  const QImage shown = flat.Render(flat.size());
  chart.left.labels = false;
  flat.SetDescription(chart);
  const Digits digits = DigitsBetween(shown, flat.Render(flat.size()));
  return digits.heights.empty() ? 0 : digits.heights.back();
}

// The graph of the surface window that is open, or null.
Q3DSurface* OpenGraph() {
  Q3DSurface* graph = nullptr;
  for (QWindow* window : QGuiApplication::allWindows())
    if (auto* surface = qobject_cast<Q3DSurface*>(window)) graph = surface;
  return graph;
}

Q3DSurface* SurfaceFixture::OpenDrawn() {
  Open(true);
  QApplication::processEvents();
  return OpenGraph();
}

// The surface tests that draw need OpenGL, which the offscreen platform has
// not; scripts/test runs them on a virtual display that has, and says so
// with OSKO_EXPECT_OPENGL, so that there they fail rather than skip.
#define SKIP_WITHOUT_OPENGL()                                                                   \
  if (!platform::SurfaceView::OpenGLAvailable()) {                                              \
    if (qEnvironmentVariableIsSet("OSKO_EXPECT_OPENGL")) FAIL() << "no OpenGL on this display"; \
    GTEST_SKIP() << "no OpenGL on this platform";                                               \
  }

// The surface's value digits were 5 to 7 pixels high in light grey, down to
// 4 at the far end, beside 9 on the flat charts: at the size the window
// opens with, every one is dark and as tall as the flat charts' digits.
TEST_F(SurfaceFixture, HeightLabelsAreDarkAndAsTallAsTheFlatChartsDigits) {
  SKIP_WITHOUT_OPENGL();
  Q3DSurface* graph = OpenDrawn();
  ASSERT_NE(graph, nullptr);
  platform::SurfaceView& view = *form->Chart1;
  const int flatDigit = FlatChartsDigitHeight();
  ASSERT_GT(flatDigit, 0);
  for (const Digits& digits : LabelDigits(view, *graph, [&] { return view.RenderImage(view.size()); })) {
    ASSERT_FALSE(digits.heights.empty());
    SCOPED_TRACE(testing::Message() << "digits " << digits.heights.front() << " to " << digits.heights.back()
                                    << " px, the flat charts' " << flatDigit << " px, darkest grey "
                                    << digits.darkest);
    EXPECT_GE(digits.heights.front(), flatDigit);
    EXPECT_LE(digits.darkest, 80);
  }
}

// The labels were sized with the graph's viewport: 7 px in the window at its
// smallest or zoomed out, twice the text's height in a large window or a
// large printed picture; on a screen of two device pixels a pixel a picture
// showed a quarter of the graph, its labels twice as tall. They keep the flat
// charts' digits in each.
TEST_F(SurfaceFixture, LabelsKeepTheirSizeInAnyWindowAndZoom) {
  SKIP_WITHOUT_OPENGL();
  Q3DSurface* graph = OpenDrawn();
  ASSERT_NE(graph, nullptr);
  platform::SurfaceView& view = *form->Chart1;
  const int flatDigit = FlatChartsDigitHeight();
  ASSERT_GT(flatDigit, 0);
  const QSize opening = form->size();
  struct Case {
    const char* what;
    QSize window;
    int zoom;
    QSize picture;  // empty: the window's own drawing
    float pixelRatio;
  };
  const Case cases[] = {
      {"smallest window", form->minimumSize(), platform::SurfaceCamera::kNaturalZoom, {}, 1},
      {"large window", {1400, 1000}, platform::SurfaceCamera::kNaturalZoom, {}, 1},
      {"zoomed out", opening, 40, {}, 1},
      {"printed larger", opening, platform::SurfaceCamera::kNaturalZoom, {1400, 900}, 1},
      {"pictured on a dense screen", opening, platform::SurfaceCamera::kNaturalZoom, opening, 2},
      // The width alone, then back: a graph that refits its labels only
      // when its height changes draws them 20 to 25 px, then 5 to 7 px.
      {"tall", {750, 1100}, platform::SurfaceCamera::kNaturalZoom, {}, 1},
      {"made wider alone", {1500, 1100}, platform::SurfaceCamera::kNaturalZoom, {}, 1},
      {"made narrower alone", {750, 1100}, platform::SurfaceCamera::kNaturalZoom, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::SurfaceCamera camera;
    camera.zoom = c.zoom;
    view.SetCamera(camera);
    form->resize(c.window);
    QApplication::processEvents();
    const float ratio = graph->scene()->devicePixelRatio();
    graph->scene()->setDevicePixelRatio(c.pixelRatio);
    const auto render = [&] { return c.picture.isEmpty() ? graph->renderToImage(4) : view.RenderImage(c.picture); };
    for (const Digits& digits : LabelDigits(view, *graph, render)) {
      ASSERT_FALSE(digits.heights.empty());
      SCOPED_TRACE(testing::Message() << "digits " << digits.heights.front() << " to " << digits.heights.back()
                                      << " px, the flat charts' " << flatDigit << " px");
      EXPECT_GE(digits.heights.front(), flatDigit);
      EXPECT_LT(digits.heights.back(), 2 * flatDigit);
    }
    graph->scene()->setDevicePixelRatio(ratio);
  }
}

// The label pixels on the edge of `area` in a picture `shown`, whose same
// picture without labels is `bare`: none where every label is whole.
struct EdgeLabels {
  int left = 0, right = 0, top = 0, bottom = 0;
  int Total() const { return left + right + top + bottom; }
};
EdgeLabels LabelsOnTheEdge(const QImage& shown, const QImage& bare, const QRect& area) {
  const auto label = [&](int x, int y) {
    const QColor a = shown.pixelColor(x, y), b = bare.pixelColor(x, y);
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 60;
  };
  EdgeLabels edge;
  for (int x = area.left(); x <= area.right(); ++x) {
    edge.top += label(x, area.top());
    edge.bottom += label(x, area.bottom());
  }
  for (int y = area.top(); y <= area.bottom(); ++y) {
    edge.left += label(area.left(), y);
    edge.right += label(area.right(), y);
  }
  return edge;
}

// The view as "Defaults" gives it but turned and tilted.
platform::SurfaceCamera Turned(int rotation, int elevation,
                               int horizontalOffset = TSurfaceForm::kDefaultView.horizontalOffset) {
  platform::SurfaceCamera view = TSurfaceForm::kDefaultView;
  view.rotation = rotation;
  view.elevation = elevation;
  view.horizontalOffset = horizontalOffset;
  return view;
}

// The text pixels of some labels drawn alone (`alone`, dark and differing
// from `bare`, the picture without labels) that the picture of every label
// (`all`) draws otherwise: covered by another label.
int CoveredText(const QImage& all, const QImage& alone, const QImage& bare) {
  const std::vector<char> drawn = Differing(alone, bare), changed = Differing(all, alone);
  int covered = 0;
  for (int y = 0; y < alone.height(); ++y)
    for (int x = 0; x < alone.width(); ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * alone.width() + x;
      covered += drawn[at] && changed[at] && qGray(alone.pixel(x, y)) < 128;
    }
  return covered;
}

// Expects no label to cover another in the view the surface shows: each
// axis's labels of even and of odd index drawn alone keep every pixel of
// their text in the picture of all labels.
void ExpectLabelsApart(platform::SurfaceView& view, Q3DSurface& graph, const QImage& all,
                       const std::function<QImage()>& render, const std::string& where) {
  QValue3DAxis* axes[] = {graph.axisX(), graph.axisY(), graph.axisZ()};
  const char* names[] = {"days'", "heights'", "reaches'"};
  std::vector<AxisLabels> labels;
  for (QValue3DAxis* axis : axes) labels.push_back(FormatterLists::LastDrawn(*axis));
  for (std::size_t a = 0; a < 3; ++a) axes[a]->setFormatter(new SomeLabels(labels[a], Which::None));
  const QImage bare = render();
  for (std::size_t a = 0; a < 3; ++a) {
    for (const Which which : {Which::Even, Which::Odd}) {
      axes[a]->setFormatter(new SomeLabels(labels[a], which, axes[a] == graph.axisZ() ? -kFarOff : kFarOff));
      const QImage alone = render();
      const int covered = CoveredText(all, alone, bare);
      QStringList texts;
      for (qsizetype i = which == Which::Even ? 0 : 1; i < labels[a].texts.size(); i += 2)
        texts << labels[a].texts[i];
      EXPECT_EQ(covered, 0) << where << ": text of the " << names[a] << " labels " << texts.join(", ").toStdString()
                            << " covered by other labels (" << covered << " px)";
    }
    axes[a]->setFormatter(new SomeLabels(labels[a], Which::None));
  }
  RestoreLabels(view, graph);
}

// Expects the height's scale readable from the labels last drawn, unless
// the view looks straight down at it: two labels at least, the bottom and
// the top of the box among them (both round values), each reading the
// value where it stands. The view from above at 300 read "0.8" alone at
// every size, and so did the least size as opened; then "0.2 0.8", the
// floor gone for the first date at the box's corner.
void ExpectHeightScaleReadable(const Q3DSurface& graph, const platform::SurfaceCamera& camera,
                               const std::string& where) {
  if (camera.elevation == 270) return;
  const AxisLabels labels = FormatterLists::LastDrawn(*graph.axisY());
  std::ostringstream at;
  at << where << ", rotation " << camera.rotation << ", elevation " << camera.elevation << ", horizontal offset "
     << camera.horizontalOffset << ": height labels " << labels.texts.join(" ").toStdString();
  ASSERT_GE(labels.positions.size(), 2) << at.str();
  EXPECT_TRUE(labels.positions.contains(0.0f)) << at.str() << ": the bottom unlabelled";
  EXPECT_TRUE(labels.positions.contains(1.0f)) << at.str() << ": the top unlabelled";
  const double lo = graph.axisY()->min(), hi = graph.axisY()->max();
  for (qsizetype i = 0; i < labels.texts.size(); ++i)
    EXPECT_NEAR(QLocale().toDouble(labels.texts[i]), lo + labels.positions[i] * (hi - lo), 1e-4 * (hi - lo))
        << at.str() << ": " << labels.texts[i].toStdString() << " where it stands";
}

// Expects every label whole in each view: no label pixel on the edge of the
// graph's area in the picture `render` draws (the picture and that area),
// with `readable` the height's scale readable, and with `apart` no label
// covering another.
void ExpectLabelsWhole(platform::SurfaceView& view, Q3DSurface& graph,
                       const std::vector<platform::SurfaceCamera>& views,
                       const std::function<std::pair<QImage, QRect>()>& render, const std::string& where,
                       bool apart = false, bool readable = true) {
  std::vector<std::pair<QImage, QRect>> shown;
  for (const platform::SurfaceCamera& camera : views) {
    view.SetCamera(camera);
    shown.push_back(render());
    if (readable) ExpectHeightScaleReadable(graph, camera, where);
    if (apart) {
      std::ostringstream at;
      at << where << ", rotation " << camera.rotation << ", elevation " << camera.elevation;
      ExpectLabelsApart(
          view, graph, shown.back().first, [&] { return render().first; }, at.str());
    }
  }
  for (QValue3DAxis* axis : {graph.axisX(), graph.axisY(), graph.axisZ()}) axis->setFormatter(new NoLabels);
  for (std::size_t i = 0; i < views.size(); ++i) {
    view.SetCamera(views[i]);
    const EdgeLabels edge = LabelsOnTheEdge(shown[i].first, render().first, shown[i].second);
    const platform::SurfaceCamera& c = views[i];
    EXPECT_EQ(edge.Total(), 0) << where << ", rotation " << c.rotation << ", elevation " << c.elevation
                               << ", horizontal offset " << c.horizontalOffset << ": label pixels on the edge of "
                               << shown[i].second.width() << " x " << shown[i].second.height() << " (left "
                               << edge.left << ", right " << edge.right << ", top " << edge.top << ", bottom "
                               << edge.bottom << ")";
  }
  RestoreLabels(view, graph);
}

// The label fit moved the camera's target up or down, which moves the
// picture the less the more the view looks down, and only so far: at the
// least size, rotation 360, elevation 300, the dates read "1/10/2003",
// "2/10/2003" (for 12/10)...; at the opening size, rotation 344, elevation
// 270, the last read ")0/10/2003"; printed the same. In every view the bars
// give, at the zoom of "Defaults", from the least size up, short and wide,
// narrow and tall, with dates and with day numbers, no label of any axis
// reaches the edge of the graph's picture, on the screen or on the printed
// page; nor at the least width with the picture shifted as far as the
// horizontal offset goes. Nor does any label cover another: the height
// labels stacked on each other in steep views ("0.0" to "2.0" on one spot
// from above), the dates did turned or tilted and at the least size, every
// axis's labels did where it pointed at the viewer, and labels of two axes
// at the box's corners (the last date over reach "1" face on, the height
// labels over reach "3" from above). Nor is the height's scale left
// unreadable where the axis is not seen end on: "0.8" stood alone from
// above at 300 in every size, and at the least size as opened. The wide and
// low window draws the least size's picture wider, so its labels lie as
// there.
TEST_F(SurfaceFixture, NoAxisLabelIsCutAtAnySizeFromTheLeast) {
  SKIP_WITHOUT_OPENGL();
  Q3DSurface* graph = OpenDrawn();
  ASSERT_NE(graph, nullptr);
  platform::SurfaceView& view = *form->Chart1;
  std::vector<platform::SurfaceCamera> turned;
  for (const int rotation : {270, 300, 324, 345, 360})
    for (const int elevation : {270, 300, 336, 360}) turned.push_back(Turned(rotation, elevation));
  std::vector<platform::SurfaceCamera> shifted;
  for (const int rotation : {270, 324, 360})
    for (const int elevation : {270, 336})
      for (const int offset : {form->HOffScroll->minimum(), form->HOffScroll->maximum()})
        shifted.push_back(Turned(rotation, elevation, offset));
  const auto onScreen = [&] { return std::pair{graph->renderToImage(4), QRect(QPoint(), graph->size())}; };
  const auto onPaper = [&] {
    const formstest::DrawnPage page = formstest::RecordPrinted([&] { EXPECT_TRUE(form->PrintChart()); });
    EXPECT_EQ(page.images.size(), 1u) << "the surface printed as one picture";
    if (page.images.empty()) return std::pair{QImage(), QRect()};
    const QImage& printed = page.images.front().image;
    return std::pair{printed, view.GraphArea(printed.size())};
  };
  const QSize least = form->minimumSize();
  const QSize sizes[] = {least, {900, 630}, {least.width(), 1100}, {1500, least.height()}};
  for (const bool dates : {true, false}) {
    options->DateCheck->setChecked(dates);
    form->DrawSurface();
    const std::string kind = dates ? "dates" : "day numbers";
    for (const QSize& size : sizes) {
      form->resize(size);
      QApplication::processEvents();
      const std::string where = std::to_string(size.width()) + " x " + std::to_string(size.height()) + ", " + kind;
      ExpectLabelsWhole(view, *graph, turned, onScreen, where, size.height() != least.height() || size == least);
      if (size.width() == least.width()) ExpectLabelsWhole(view, *graph, shifted, onScreen, where);
    }
    ExpectLabelsWhole(view, *graph, turned, onPaper, "printed, " + kind, true);
  }
  // A page across with wide margins above and below leaves the picture less
  // height than any window does.
  formstest::Fakes().printer.SetOrientation(QPageLayout::Landscape);
  options->FormShow();
  options->PageControl1->setCurrentWidget(options->PrintingSheet);
  for (QLineEdit* margin : {options->PageTopEdit, options->PageBottomEdit}) {
    margin->selectAll();
    margin->insert("30");
  }
  options->ApplyBtn->click();
  // Its dates take most of its height: seen from above the box stands a
  // few pixels high, too short for two height labels.
  for (const bool dates : {true, false}) {
    options->DateCheck->setChecked(dates);
    form->DrawSurface();
    ExpectLabelsWhole(view, *graph, turned, onPaper,
                      std::string("printed across, wide margins, ") + (dates ? "dates" : "day numbers"), false,
                      !dates);
  }
  formstest::Fakes().printer.SetOrientation(QPageLayout::Portrait);
}

// The positions of an axis's labels (0 to 1 along it) as its formatter put them.
struct LabelPositions : QValue3DAxisFormatter {
  static QList<float> Of(QValue3DAxis& axis) {
    axis.labels();  // brings the formatter's labels up to date
    return (axis.formatter()->*(&LabelPositions::labelPositions))();
  }
};

// The day labels standing apart in the graph as drawn face on: the runs of
// columns that hold day label text below the box.
qsizetype DayLabelsApart(platform::SurfaceView& view, Q3DSurface& graph) {
  graph.axisY()->setFormatter(new NoLabels);
  graph.axisZ()->setFormatter(new NoLabels);
  const QImage shown = graph.renderToImage(4);
  graph.axisX()->setFormatter(new NoLabels);
  const QImage bare = graph.renderToImage(4);
  RestoreLabels(view, graph);
  const QColor background = graph.activeTheme()->windowColor();
  int below = 0;  // the first row below the box
  for (int y = 0; y < bare.height(); ++y)
    for (int x = 0; x < bare.width(); ++x)
      if (bare.pixelColor(x, y) != background) below = y + 1;
  // The columns each piece of label text spans (not the specks a label's
  // card leaves at its edge), merged where they meet.
  std::vector<char> labels = Differing(shown, bare);
  const int w = shown.width(), h = shown.height();
  std::vector<std::pair<int, int>> spans;
  for (int start = below * w; start < w * h; ++start) {
    if (!labels[std::size_t(start)]) continue;
    std::vector<int> open{start};
    labels[std::size_t(start)] = 0;
    int size = 0, left = w, right = -1;
    while (!open.empty()) {
      const int at = open.back();
      open.pop_back();
      ++size;
      left = std::min(left, at % w);
      right = std::max(right, at % w);
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int x = at % w + dx, y = at / w + dy;
          if (x < 0 || y < below || x >= w || y >= h || !labels[std::size_t(y) * w + x]) continue;
          labels[std::size_t(y) * w + x] = 0;
          open.push_back(y * w + x);
        }
    }
    if (size >= 4) spans.emplace_back(left, right);
  }
  std::sort(spans.begin(), spans.end());
  qsizetype runs = 0;
  int end = -2;
  for (const auto& [left, right] : spans) {
    if (left > end + 1) ++runs;
    end = std::max(end, right);
  }
  return runs;
}

// With dates the day axis had five segments over the period, so its ticks
// stood every 3.8 days (a period of 20 days), 11.8 (60) and 1.2 (7), and
// the tick labelled "04/10/2003" stood 0.8 of a day past that day's column.
// Every tick stands on a whole day of the period, labelled with that day:
// one a day where the labels leave room, else every k-th day, the labels
// clear of each other seen face on. At the least size a week's last day and
// a period's first date went unlabelled where they met reach "1" at the
// box's corner.
TEST_F(SurfaceFixture, DayTicksStandOnWholeDaysLabelledWithTheirDay) {
  SKIP_WITHOUT_OPENGL();
  Q3DSurface* graph = OpenDrawn();
  ASSERT_NE(graph, nullptr);
  platform::SurfaceView& view = *form->Chart1;
  QValue3DAxis& days = *graph->axisX();
  const QSize opening = form->size();
  for (const QSize& size : {opening, form->minimumSize()})
    for (const int period : {7, 20, 60, Days()})
      for (const bool dates : {true, false}) {
        form->resize(size);
        SetPeriod(period);
        options->DateCheck->setChecked(dates);
        form->DayScrollBar->setValue(period < Days() ? 4 : 1);
        form->DrawSurface();
        for (const auto& [what, camera] :
             {std::pair{"as opened", platform::SurfaceCamera{}}, std::pair{"face on", Turned(360, 360)}}) {
          SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height() << ", period " << period
                                          << (dates ? ", dates, " : ", day numbers, ") << what);
          view.SetCamera(camera);
          QApplication::processEvents();
          const QStringList labels = days.labels();
          const QList<float> positions = LabelPositions::Of(days);
          ASSERT_EQ(labels.size(), positions.size());
          ASSERT_FALSE(labels.isEmpty());
          const double first = Grid().columns.front(), last = Grid().columns.back();
          EXPECT_EQ(days.min(), first);
          EXPECT_EQ(days.max(), last);
          std::vector<double> ticks;
          for (qsizetype i = 0; i < labels.size(); ++i) {
            const double at = first + positions[i] * (last - first), day = std::round(at);
            EXPECT_NEAR(at, day, 1e-3) << labels[i].toStdString() << " between days";
            EXPECT_GE(day, first);
            EXPECT_LE(day, last);
            const QString expected = dates ? platform::DayDate(day).toString("dd/MM/yyyy") : QString::number(day);
            EXPECT_EQ(labels[i], expected) << "the tick on day " << day;
            ticks.push_back(day);
          }
          const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1;
          for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_EQ(ticks[i] - ticks[i - 1], step);
          // No tick at either end goes unlabelled.
          EXPECT_EQ(ticks.front(), dates ? first : std::ceil(first / step) * step) << "the first label";
          EXPECT_GT(ticks.back() + step, last) << "the last label";
          if (period == 7) {
            EXPECT_EQ(labels.size(), 7) << "a label every day of a week";
          }
          if (camera == Turned(360, 360)) {
            EXPECT_EQ(DayLabelsApart(view, *graph), labels.size()) << "labels every " << step << " days";
          }
        }
      }
}

// The height's labels ran from round values k x step that fell within the
// graph's axis, whose ends it keeps in single precision: where an end came
// out a hair inside the value, its label and grid line went (a discharge of
// 0.0059 to 0.067 drew a box of 0 to 0.08 labelled 0.00 to 0.06, a quarter
// of all ranges lost the bottom label or the top one); and seen from above
// no round step left two labels, so the top stood alone (water temperature
// of 8 to 16 labelled "16" alone at rotation 324, elevation 300), then the
// floor went for the first date or reach "3" at the box's corner in a third
// of the turned views (0.2 and 0.8 of 0 to 0.8). In every view but those
// nearly straight down (where the axis stands shorter on the screen than
// two lines of its text), turned, tilted, in windows from the least size
// up, zoomed out and shifted, the label and a grid line stand at both ends
// of the scale, each label reading the scale's end.
TEST_F(SurfaceFixture, HeightLabelsStandOnBothEndsOfTheScale) {
  SKIP_WITHOUT_OPENGL();
  Q3DSurface* graph = OpenDrawn();
  ASSERT_NE(graph, nullptr);
  platform::SurfaceView& view = *form->Chart1;
  const platform::SurfaceDescription example = Grid();
  double lowest = example.values.front().front(), highest = lowest;
  for (const auto& row : example.values)
    for (double v : row) lowest = std::min(lowest, v), highest = std::max(highest, v);
  ASSERT_LT(lowest, highest);
  struct Case {
    double lo, hi;             // the values drawn
    const char *bottom, *top;  // the scale's ends
  };
  const Case cases[] = {
      {0.0059, 0.067, "0.00", "0.08"}, {8, 16, "8", "16"},       {0.31, 0.69, "0.3", "0.7"},
      {-0.67, -0.31, "-0.7", "-0.3"},  {2.2, 2.9, "2.2", "3.0"}, {0.013, 0.0271, "0.010", "0.030"},
      {0.02, 0.79, "0.0", "0.8"},
  };
  const QSize least = form->minimumSize();
  const QSize sizes[] = {least, {900, 630}, {1280, 800}, {1500, least.height()}, {least.width(), 1100}};
  std::vector<platform::SurfaceCamera> views{TSurfaceForm::kDefaultView};
  for (int rotation = 270; rotation <= 360; rotation += 10)
    for (const int elevation : {288, 300, 318, 336, 360}) views.push_back(Turned(rotation, elevation));
  // Zoomed out as far as two labels fit, and shifted as far as the bars go.
  for (const int zoom : {20, 45}) {
    platform::SurfaceCamera zoomed = Turned(324, 336);
    zoomed.zoom = zoom;
    views.push_back(zoomed);
  }
  for (const int offset : {form->VOffScroll->minimum(), form->VOffScroll->maximum()}) {
    platform::SurfaceCamera shifted = Turned(324, 300, form->HOffScroll->maximum());
    shifted.verticalOffset = offset;
    views.push_back(shifted);
  }
  for (const Case& c : cases) {
    platform::SurfaceDescription grid = example;
    for (auto& row : grid.values)
      for (double& v : row) v = c.lo + (v - lowest) / (highest - lowest) * (c.hi - c.lo);
    view.SetDescription(grid);
    std::vector<std::string> unreadable;
    for (const QSize& size : sizes) {
      form->resize(size);
      QApplication::processEvents();
      for (const platform::SurfaceCamera& camera : views) {
        view.SetCamera(camera);
        graph->axisY()->labels();  // brings the formatter's labels up to date
        const AxisLabels labels = FormatterLists::LastDrawn(*graph->axisY());
        const bool ends = labels.texts.size() >= 2 && labels.texts.front() == c.bottom &&
                          labels.positions.front() == 0.0f && labels.texts.back() == c.top &&
                          labels.positions.back() == 1.0f && labels.grid.contains(0.0f) && labels.grid.contains(1.0f);
        if (ends) continue;
        std::ostringstream at;
        at << size.width() << " x " << size.height() << ", rotation " << camera.rotation << ", elevation "
           << camera.elevation << ", zoom " << camera.zoom << ", offsets " << camera.horizontalOffset << ", "
           << camera.verticalOffset << ": \"" << labels.texts.join(" ").toStdString() << "\"";
        unreadable.push_back(at.str());
      }
    }
    std::ostringstream first;
    for (std::size_t i = 0; i < std::min<std::size_t>(5, unreadable.size()); ++i) first << "\n  " << unreadable[i];
    EXPECT_TRUE(unreadable.empty()) << c.lo << " to " << c.hi << " (" << c.bottom << " to " << c.top << "): "
                                    << unreadable.size() << " of " << std::size(sizes) * views.size()
                                    << " views without both ends labelled, among them" << first.str();
  }
}

// A run that did not complete: no surface, where the view had put 0 for
// every missing value, a plane over every reach under "No results"; the
// axes still span the period's days and the stream's reaches.
TEST_F(SurfaceFixture, RunThatDidNotCompleteDrawsNoSurface) {
  options->DateCheck->setChecked(false);
  workspace.calibrationResults->resultsAvailable = false;
  Open(platform::SurfaceView::OpenGLAvailable());
  QApplication::processEvents();
  EXPECT_EQ(form->TimeTitle2->text(), "No results for Reach 101");
  const std::size_t reaches = form->selector->Stream().reaches.size();
  ASSERT_GT(reaches, 1u);
  ASSERT_EQ(Grid().columns.size(), 20u);
  EXPECT_EQ(Grid().columns.front(), 0.0);
  EXPECT_EQ(Grid().rows.size(), reaches);
  for (const auto& row : Grid().values) EXPECT_TRUE(row.empty());
  std::unique_ptr<QSurfaceDataArray> drawn(platform::BuildSurfaceArray(Grid()));
  EXPECT_TRUE(drawn->isEmpty());
  if (Q3DSurface* graph = OpenGraph()) {
    ASSERT_EQ(graph->seriesList().size(), 1);
    EXPECT_EQ(graph->seriesList()[0]->dataProxy()->rowCount(), 0);
    EXPECT_LE(graph->axisX()->min(), 0.0f);
    EXPECT_GE(graph->axisX()->max(), 19.0f);
    EXPECT_EQ(graph->axisZ()->min(), 1.0f);
    EXPECT_EQ(graph->axisZ()->max(), static_cast<float>(reaches));
    for (const QString& label : graph->axisY()->labels()) EXPECT_TRUE(label.isEmpty()) << label.toStdString();
  }

  // The next completed run draws its surface again.
  workspace.calibrationResults->resultsAvailable = true;
  form->DrawSurface();
  QApplication::processEvents();
  ExpectGridOfResults(0, 20, 0.0);
  if (Q3DSurface* graph = OpenGraph()) {
    EXPECT_EQ(graph->seriesList()[0]->dataProxy()->rowCount(), static_cast<int>(reaches));
    EXPECT_TRUE(graph->axisZ()->isAutoAdjustRange());
  }
}

TEST_F(SurfaceFixture, WithoutResultsTheWindowOpensEmpty) {
  workspace.calibrationResults.reset();
  Open();
  EXPECT_EQ(form->TimeTitle2->text(), "No results for Reach 101");
  EXPECT_TRUE(Grid().columns.empty());
  for (const auto& row : Grid().values) EXPECT_TRUE(row.empty());
}

}  // namespace
