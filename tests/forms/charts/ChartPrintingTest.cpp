// The printed chart page drawn onto an image: frames where the layout puts
// them, titles in the band, the footer at the bottom edge on its side.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CParSet.h"
#include "CReachPar.h"
#include "CStructure.h"
#include "charts/ChartPrinting.h"
#include "charts/Profiles.h"
#include "charts/TimeSeries.h"
#include "charts/surface.h"
#include "dialogs/Options.h"
#include "land/parform.h"
#include "loads/Distributions.h"
#include "platform/ChartView.h"
#include "platform/FileEncoding.h"
#include "platform/Printer.h"
#include "platform/Services.h"
#include "support/ExampleWorkspace.h"
#include "support/FormsTest.h"
#include "support/PrintedPage.h"

namespace {

constexpr int kWidth = 1001, kHeight = 801;  // W = 1000, H = 800

struct PageFixture : testing::Test {
  std::vector<std::unique_ptr<platform::ChartView>> views;
  ChartPage page;

  PageFixture() {
    for (int k = 0; k < 3; ++k) {
      views.push_back(std::make_unique<platform::ChartView>());
      views.back()->resize(600, 150);
      page.charts.push_back(views.back().get());
    }
    page.rows = 3;
    page.leftTitle = "Allt Mor";
    page.rightTitle = "Results for Reach 103";
  }

  QImage Draw(const ChartSettings& settings, ChartPageLayout* layout = nullptr) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const ChartPageLayout p = DrawChartPage(painter, kWidth, kHeight, page, settings);
    if (layout) *layout = p;
    return image;
  }

  static bool Dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }
  // Any dark pixel in the rectangle.
  static bool Ink(const QImage& image, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (Dark(image, x, y)) return true;
    return false;
  }
};

TEST_F(PageFixture, FramesGoAroundTheBandAndEveryChartOnlyWhenAskedFor) {
  ChartSettings settings;
  settings.printFooter = false;
  ChartPageLayout p;
  QImage framed = Draw(settings, &p);
  // Band frame: (20, 16) - (980, 75); charts from y = 91, 319, 547.
  EXPECT_TRUE(Dark(framed, 500, p.titleBand.top));
  EXPECT_TRUE(Dark(framed, p.titleBand.left, 40));
  EXPECT_TRUE(Dark(framed, p.titleBand.right, 40));
  for (const PageRect& r : p.charts) {
    EXPECT_TRUE(Dark(framed, r.left, (r.top + r.bottom) / 2));
    EXPECT_TRUE(Dark(framed, r.right, (r.top + r.bottom) / 2));
  }
  // Titles inside the band: the left one starts one "W" in, the right one
  // ends one "W" in.
  EXPECT_TRUE(Ink(framed, QRect(22, 20, 200, 50)));
  EXPECT_TRUE(Ink(framed, QRect(760, 20, 200, 50)));
  EXPECT_FALSE(Ink(framed, QRect(21, 17, 8, 57)));

  settings.titleFrame = false;
  settings.chartFrame = false;
  QImage bare = Draw(settings);
  EXPECT_FALSE(Dark(bare, 500, p.titleBand.top));
  EXPECT_FALSE(Dark(bare, p.titleBand.left, 40));
  EXPECT_FALSE(Ink(bare, QRect(0, 760, kWidth, 41)));
}

TEST_F(PageFixture, FooterSitsAtTheBottomOnItsSideAndOnlyWithText) {
  ChartSettings settings;
  settings.titleFrame = settings.chartFrame = false;
  settings.footerText = "OSKO-C footer line";
  const QRect bottomLeft(0, 765, 330, 36), bottomMiddle(335, 765, 330, 36), bottomRight(670, 765, 331, 36);
  struct Case {
    FooterJustify justify;
    QRect inked;  // the only third of the bottom with ink
    float right = PageMargins().right;  // the right margin, a share of the width
  };
  // The right-justified footer is placed by the title font and drawn smaller:
  // its ink ends as far left of the right margin, whatever the margin.
  int rightGap = -1;
  for (const Case& c : {Case{FooterJustify::Left, bottomLeft}, Case{FooterJustify::Centre, bottomMiddle},
                        Case{FooterJustify::Right, bottomRight}, Case{FooterJustify::None, bottomLeft},
                        // Moved in as far as the margin is, not left at the paper's edge.
                        Case{FooterJustify::Right, bottomMiddle, 0.2f}}) {
    SCOPED_TRACE(testing::Message() << "justify " << static_cast<int>(c.justify) << ", right margin " << c.right);
    settings.justify = c.justify;
    settings.margins.right = c.right;
    ChartPageLayout p;
    const QImage image = Draw(settings, &p);
    EXPECT_TRUE(Ink(image, c.inked));
    int sides = 0;
    for (const QRect& r : {bottomLeft, bottomMiddle, bottomRight}) sides += Ink(image, r) ? 1 : 0;
    EXPECT_EQ(sides, 1);
    const int margin = p.W - p.right;
    EXPECT_FALSE(Ink(image, QRect(margin + 1, 765, p.right, 36)));
    if (c.justify != FooterJustify::Right) continue;
    int end = margin;
    while (end > 0 && !Ink(image, QRect(end, 765, 1, 36))) --end;
    if (rightGap < 0) rightGap = margin - end;
    EXPECT_EQ(margin - end, rightGap);
  }
  settings.margins = PageMargins();
  // A footer longer than the page is wide stays between the left and right
  // margins, on whichever side it was put, not only on the paper.
  settings.footerText = QString("OSKO-C footer line, long enough to run past the right margin at ten points ").repeated(3);
  settings.margins.left = 0.1f;
  settings.margins.right = 0.2f;
  for (const FooterJustify justify :
       {FooterJustify::Left, FooterJustify::Centre, FooterJustify::Right, FooterJustify::None}) {
    settings.justify = justify;
    ChartPageLayout p;
    const QImage image = Draw(settings, &p);
    EXPECT_TRUE(Ink(image, QRect(p.left, 765, p.W - p.left - p.right + 1, 36))) << static_cast<int>(justify);
    EXPECT_FALSE(Ink(image, QRect(0, 765, p.left, 36))) << static_cast<int>(justify);
    EXPECT_FALSE(Ink(image, QRect(p.W - p.right + 1, 765, p.right, 36))) << static_cast<int>(justify);
  }
  settings.margins = PageMargins();
  settings.justify = FooterJustify::Left;
  settings.footerText.clear();
  EXPECT_FALSE(Ink(Draw(settings), QRect(0, 765, kWidth, 36)));
  settings.footerText = "text";
  settings.printFooter = false;
  EXPECT_FALSE(Ink(Draw(settings), QRect(0, 765, kWidth, 36)));
}

}  // namespace

namespace {

// A grid or a surface takes the rectangles after the charts', each painted
// once in page pixels and framed like a chart.
TEST_F(PageFixture, CellsTakeTheRectanglesAfterTheCharts) {
  page.charts.pop_back();
  page.rows = 2;
  page.columns = 2;
  std::vector<QRect> painted;
  page.cells.push_back([&painted](QPainter& painter, const QRect& target) {
    painted.push_back(target);
    painter.fillRect(target.adjusted(5, 5, -5, -5), Qt::green);
  });
  ChartSettings settings;
  ChartPageLayout layout;
  const QImage image = Draw(settings, &layout);
  ASSERT_EQ(painted.size(), 1u);
  const PageRect& last = layout.charts.at(2);  // after the two charts
  EXPECT_EQ(painted[0], QRect(QPoint(last.left, last.top), QPoint(last.right, last.bottom)));
  EXPECT_EQ(image.pixelColor(painted[0].center()), QColor(Qt::green));
  EXPECT_EQ(image.pixelColor(last.left, (last.top + last.bottom) / 2), QColor(Qt::black));  // its frame
}

// Each of the four page margins typed in the options window moves its own
// edge of the printed page in, and no other.
TEST_F(PageFixture, EachTypedMarginReachesItsOwnEdgeOfThePrintedPage) {
  enum Edge { Top, Bottom, Left, Right };
  struct Case {
    const char* name;
    QLineEdit* TOptionsForm::*edit;
    Edge edge;
  };
  const Case cases[] = {{"top", &TOptionsForm::PageTopEdit, Top},
                        {"bottom", &TOptionsForm::PageBottomEdit, Bottom},
                        {"left", &TOptionsForm::PageLeftEdit, Left},
                        {"right", &TOptionsForm::PageRightEdit, Right}};
  const double defaults[] = {0.02, 0.05, 0.02, 0.02};  // as the edges are ordered
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChartSettings settings;
    UserAxisLimits limits;
    TOptionsForm options;
    options.SetChartSettings(&settings, &limits);
    options.FormShow();
    options.PageControl1->setCurrentWidget(options.PrintingSheet);
    QLineEdit* edit = options.*c.edit;
    edit->selectAll();
    edit->insert("15");
    options.ApplyBtn->click();

    ASSERT_TRUE(PrintChartPage(*platform::services().printer, page, settings));
    const QRect sheet = formstest::Fakes().printer.PageRect();
    const double width = sheet.width() - 1, height = sheet.height() - 1;
    const QRectF frames = formstest::FramedArea();
    // Each edge's distance from the frames, as a share of the page.
    const double shares[] = {frames.top() / height, (height - frames.bottom()) / height, frames.left() / width,
                             (width - frames.right()) / width};
    for (Edge e : {Top, Bottom, Left, Right})
      EXPECT_NEAR(shares[e], e == c.edge ? 0.15 : defaults[e], 0.0005) << "edge " << e;
  }
}

}  // namespace

namespace {

// The printed pages cut and crowded their texts: the inputs window's reach
// chart shortened the reach names ("Upper Allt ...") and ran the numbers of
// its metres axis together, the two titles of the band ran into each other
// and off the page under a long name, a long legend entry was cut short, a
// reach name on more lines ran into its axis title, one beside its pies
// into the title band, a right-justified footer started left of the
// paper, and a footer below a low bottom margin ran over the lowest chart.
// Every text of every page is printed whole, clear of the others,
// inside its frame; the charts' texts at their screen size where names on
// more lines make room.
enum class PrintedWindow { TimeSeries, Profiles, Distributions, Surface, InputParameters, InputTimeSeries };

// The example's own names, or long ones; the longest reach names are
// longer than the reach's two pies are high.
enum class Names { Example, Long, Longest };

struct PrintedPageCase {
  const char* name;
  PrintedWindow window;
  QPageLayout::Orientation orientation;
  Names names;
  bool screenSize;  // the charts' texts at their screen size
  const char* bottomMargin = nullptr;  // typed in the options window; lower than the footer is high
};

void PrintTo(const PrintedPageCase& c, std::ostream* out) { *out << c.name; }

struct PrintedPages : formstest::ExampleWindowTest<>, testing::WithParamInterface<PrintedPageCase> {
  // Texts as long as a user may give them: stream, reach, landscape-unit and
  // observation set names, the parameter set's description, and the footer,
  // on the right.
  void UseLongNames(Names names) {
    workspace.parSet->description = "Calibration of the Allt a' Mharcaidh catchment with long names, second attempt";
    for (auto& [id, stream] : workspace.systemStructure->streams)
      stream.name = "Allt a' Mharcaidh and the burns that join it between Loch Einich and the Feshie, " + id;
    const std::string reach = names == Names::Longest
                                  ? "Upper Allt Mor below its confluence with the Allt a' Choire Bhuidhe and above the weir"
                                  : "Upper Allt Mor below its confluence with the Allt a' Choire Bhuidhe";
    int k = 0;
    for (auto& [id, par] : workspace.parSet->reachPars) par.name = reach + ", part " + std::to_string(++k);
    workspace.parSet->landscapeShortNames = {"Coniferous plantation on deep peat", "Heather moorland over granite",
                                             "Improved grassland on brown earths"};
    auto observed = workspace.observedData.sets.extract(workspace.observedData.sets.begin());
    observed.key() = "allt_a_mharcaidh_weekly_stream_samples_2003_to_2005.obs";
    workspace.observedData.sets.insert(std::move(observed));
    options->FooterEdit->setText(
        "OSKO-C v2.0.0 BETA 14 - water and carbon in river catchments - printed for the report on the Allt a' "
        "Mharcaidh calibration, second attempt with long names, appendix C");
    options->RightJustRadio->setChecked(true);
  }

  // Opens the window and gives its print routine and the texts its page
  // must show.
  std::function<bool()> Open(PrintedWindow window, QStringList& shown) {
    const auto titles = [&shown](const QLabel* left, const QLabel* right) { shown << left->text() << right->text(); };
    switch (window) {
      case PrintedWindow::TimeSeries: {
        auto* form = Keep(new TTimeSeriesForm(workspace), QSize(731, 505));
        form->UpdateReach(CReach("103", ""));
        titles(form->TimeTitle1, form->TimeTitle2);
        for (const auto& [name, set] : workspace.observedData.sets) shown << platform::FromFileText(name);
        return [form] { return form->PrintCharts(); };
      }
      case PrintedWindow::Profiles: {
        auto* form = Keep(new TProfilesForm(workspace), QSize(729, 522));
        titles(form->TimeTitle1, form->TimeTitle2);
        return [form] { return form->PrintCharts(); };
      }
      case PrintedWindow::Distributions: {
        auto* form = Keep(new TDistForm(workspace), QSize(730, 552));
        titles(form->DistTitle1, form->DistTitle2);
        return [form] { return form->PrintCharts(); };
      }
      case PrintedWindow::Surface: {
        auto* form = Keep(new TSurfaceForm(workspace, nullptr, false), QSize(700, 500));
        titles(form->TimeTitle1, form->TimeTitle2);
        return [form] { return form->PrintChart(); };
      }
      case PrintedWindow::InputParameters:
      case PrintedWindow::InputTimeSeries: {
        auto* form = Keep(new TInputForm(workspace), QSize(900, 640));
        form->ShowTimeSeries();
        const bool parameters = window == PrintedWindow::InputParameters;
        form->PageControl1->setCurrentIndex(parameters ? 0 : 1);
        QCoreApplication::processEvents();
        shown << platform::FromFileText(workspace.parSet->description);
        if (parameters)
          for (const CReach& reach : form->ShownStream().reaches)
            shown << platform::FromFileText(workspace.parSet->reachPars.at(reach.id).name);
        return [form] { return form->PrintCharts(); };
      }
    }
    return {};
  }

  template <class Form>
  Form* Keep(Form* form, QSize size) {
    windows.emplace_back(form);
    form->resize(size);
    form->show();
    QCoreApplication::processEvents();
    return form;
  }

  // Letters only: a text may be printed on several lines.
  static QString Letters(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); }

  std::vector<std::unique_ptr<QWidget>> windows;
};

TEST_P(PrintedPages, ShowEveryTextWholeAndClearOfTheOthers) {
  const PrintedPageCase& c = GetParam();
  if (c.bottomMargin) {
    options->FormShow();
    options->PageControl1->setCurrentWidget(options->PrintingSheet);
    options->PageBottomEdit->selectAll();
    options->PageBottomEdit->insert(c.bottomMargin);
    options->ApplyBtn->click();
  }
  if (c.names != Names::Example) UseLongNames(c.names);
  QStringList shown;
  const std::function<bool()> print = Open(c.window, shown);
  platform::Printer& printer = formstest::Fakes().printer;
  printer.SetOrientation(c.orientation);
  const QRectF paper(printer.PageRect());
  QWidget& window = *windows.back();
  QCoreApplication::processEvents();
  const QImage screen = window.grab().toImage();

  const formstest::DrawnPage page = formstest::RecordPrinted([&] { EXPECT_TRUE(print()); });
  EXPECT_EQ(formstest::UnclearTexts(page, paper), QStringList());
  QString printed;
  for (const formstest::DrawnText& text : page.texts) printed += text.text;
  for (const QString& text : shown) EXPECT_TRUE(Letters(printed).contains(Letters(text))) << text.toStdString();
  // Every chart of the page prints its texts at one size, the one the chart
  // needing the smallest takes, wherever that chart stands on the page.
  const formstest::DrawnText* firstChartText = nullptr;
  for (const formstest::DrawnText& text : page.texts) {
    if (text.scale == 1.0) continue;  // drawn in page pixels
    if (!firstChartText) firstChartText = &text;
    EXPECT_NEAR(text.scale, firstChartText->scale, 1e-9 * firstChartText->scale)
        << text.text.toStdString() << " against " << firstChartText->text.toStdString();
  }
  if (c.screenSize) {
    // A chart is laid out in screen pixels for the inches it takes on paper.
    const double inches = printer.Resolution() / 96.0;
    for (const formstest::DrawnText& text : page.texts) {
      if (text.scale == 1.0) continue;  // drawn in page pixels
      EXPECT_DOUBLE_EQ(text.scale, inches) << text.text.toStdString();
    }
  }

  // The window shows what it showed before.
  QCoreApplication::processEvents();
  EXPECT_EQ(window.grab().toImage(), screen);
}

using Window = PrintedWindow;
constexpr auto kLandscape = QPageLayout::Landscape;
constexpr auto kPortrait = QPageLayout::Portrait;

INSTANTIATE_TEST_SUITE_P(
    EveryPrintRoutine, PrintedPages,
    testing::Values(PrintedPageCase{"TimeSeriesLandscapeOfTheExample", Window::TimeSeries, kLandscape, Names::Example,
                                    true},
                    // The long observation set's name fits the legend in smaller texts.
                    PrintedPageCase{"TimeSeriesLandscape", Window::TimeSeries, kLandscape, Names::Long, false},
                    PrintedPageCase{"TimeSeriesPortrait", Window::TimeSeries, kPortrait, Names::Long, false},
                    PrintedPageCase{"ProfilesLandscape", Window::Profiles, kLandscape, Names::Long, true},
                    PrintedPageCase{"ProfilesPortrait", Window::Profiles, kPortrait, Names::Long, true},
                    PrintedPageCase{"DistributionsLandscape", Window::Distributions, kLandscape, Names::Long, true},
                    PrintedPageCase{"DistributionsPortrait", Window::Distributions, kPortrait, Names::Long, true},
                    PrintedPageCase{"SurfaceLandscape", Window::Surface, kLandscape, Names::Long, true},
                    PrintedPageCase{"SurfacePortrait", Window::Surface, kPortrait, Names::Long, true},
                    // The inputs window prints in landscape only.
                    PrintedPageCase{"InputParametersOfTheExample", Window::InputParameters, kLandscape, Names::Example,
                                    true},
                    PrintedPageCase{"InputParameters", Window::InputParameters, kLandscape, Names::Long, false},
                    PrintedPageCase{"InputParametersWithTheLongestNames", Window::InputParameters, kLandscape,
                                    Names::Longest, false},
                    PrintedPageCase{"InputTimeSeries", Window::InputTimeSeries, kLandscape, Names::Long, true},
                    // The footer printed over the lowest chart's labels.
                    PrintedPageCase{"TimeSeriesWithoutBottomMargin", Window::TimeSeries, kLandscape, Names::Long, false,
                                    "0"},
                    PrintedPageCase{"DistributionsWithABottomMarginOf2", Window::Distributions, kPortrait,
                                    Names::Example, true, "2"},
                    PrintedPageCase{"InputParametersWithoutBottomMargin", Window::InputParameters, kLandscape,
                                    Names::Long, false, "0"}),
    [](const testing::TestParamInfo<PrintedPageCase>& info) { return std::string(info.param.name); });

}  // namespace
