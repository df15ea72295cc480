// The printed chart page drawn onto an image: frames where the layout puts
// them, titles in the band, the footer at the bottom edge on its side.

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>

#include <memory>
#include <vector>

#include "charts/ChartPrinting.h"
#include "dialogs/Options.h"
#include "platform/ChartView.h"
#include "platform/Services.h"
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
    QRect inked;
  };
  for (const Case& c : {Case{FooterJustify::Left, bottomLeft}, Case{FooterJustify::Centre, bottomMiddle},
                        Case{FooterJustify::Right, bottomRight}, Case{FooterJustify::None, bottomLeft}}) {
    settings.justify = c.justify;
    const QImage image = Draw(settings);
    EXPECT_TRUE(Ink(image, c.inked)) << static_cast<int>(c.justify);
    int sides = 0;
    for (const QRect& r : {bottomLeft, bottomMiddle, bottomRight}) sides += Ink(image, r) ? 1 : 0;
    EXPECT_EQ(sides, 1) << static_cast<int>(c.justify);
  }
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
