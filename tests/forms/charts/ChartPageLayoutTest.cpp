// Where a printed chart page puts its title band and charts.

#include <gtest/gtest.h>

#include "charts/ChartPageLayout.h"

namespace {

// A 1001 x 801 pixel page: W = 1000, H = 800, so the default margins are
// 16 (top), 40 (bottom), 20 and 20 pixels and both gaps 16 and 20 pixels.
TEST(ChartPageLayout, DefaultMarginsGiveThreeEqualChartsUnderAnEightPercentBand) {
  // The page is 1001 x 801 pixels, so W = 1000 and H = 800; the charts are asked for in 3 rows and
  // 1 column.
  const ChartPageLayout p = LayoutChartPage(1001, 801, PageMargins{}, 3, 1);
  EXPECT_EQ(p.top, 16);
  EXPECT_EQ(p.bottom, 40);
  EXPECT_EQ(p.left, 20);
  EXPECT_EQ(p.right, 20);
  EXPECT_EQ(p.vgap, 16);
  EXPECT_EQ(p.hgap, 20);
  // The band is 8% of the 744 pixels left between the top and bottom margins (800 - 16 - 40),
  // which is 59.52. Its rectangle ends at 16 + 59.52, truncated to 75.
  EXPECT_DOUBLE_EQ(p.band, 744 * 0.08);
  EXPECT_EQ(p.titleBand, (PageRect{20, 16, 980, 75}));
  ASSERT_EQ(p.charts.size(), 3u);
  EXPECT_EQ(p.charts[0], (PageRect{20, 91, 980, 303}));
  EXPECT_EQ(p.charts[1], (PageRect{20, 319, 980, 531}));
  EXPECT_EQ(p.charts[2], (PageRect{20, 547, 980, 759}));
  // Every chart is (744 x 0.92 - 16 - 2 x 16) / 3 = 212.16 high, truncated to 212. The band gap
  // and the gaps between rows come off before the split.
  for (const PageRect& r : p.charts) EXPECT_EQ(r.bottom - r.top, 212);
}

TEST(ChartPageLayout, OneEnlargedChartTakesTheWholeNinetyTwoPercent) {
  const ChartPageLayout p = LayoutChartPage(1001, 801, PageMargins{}, 1, 1);
  ASSERT_EQ(p.charts.size(), 1u);
  // (744 x 0.92 - 16) = 668.48 high, below the band and one gap.
  EXPECT_EQ(p.charts[0], (PageRect{20, 91, 980, 759}));
}

TEST(ChartPageLayout, ColumnsAreSeparatedByTheHorizontalGapAndFillTheWidth) {
  // With 2 rows and 2 columns, each column is (960 - 20) / 2 = 470 wide and each row is (668.48 -
  // 16) / 2 = 326.24 high. The charts are listed row by row.
  const ChartPageLayout p = LayoutChartPage(1001, 801, PageMargins{}, 2, 2);
  ASSERT_EQ(p.charts.size(), 4u);
  EXPECT_EQ(p.charts[0], (PageRect{20, 91, 490, 417}));
  EXPECT_EQ(p.charts[1], (PageRect{510, 91, 980, 417}));
  EXPECT_EQ(p.charts[2], (PageRect{20, 433, 490, 759}));
  EXPECT_EQ(p.charts[3], (PageRect{510, 433, 980, 759}));
}

// Only the top margin is raised, to 0.10 x 800 = 80. The zero side margins let the band span the
// whole width.
TEST(ChartPageLayout, MarginsAreTakenFromTheFractionsInForce) {
  PageMargins m;
  m.top = 0.10f;
  m.left = 0.0f;
  m.right = 0.0f;
  m.vertical = 0.0f;
  const ChartPageLayout p = LayoutChartPage(1001, 801, m, 1, 1);
  EXPECT_EQ(p.top, 80);
  EXPECT_EQ(p.titleBand.left, 0);
  EXPECT_EQ(p.titleBand.right, 1000);
  // The bottom margin stays at 40, so 680 pixels remain and the band is 54.4 of them. With a zero
  // vertical gap, the chart starts at 134.
  EXPECT_EQ(p.charts[0].top, static_cast<int>(80 + 680 * 0.08));
}

TEST(ChartPageLayout, FrameIsClosedClockwiseFromTheTopLeft) {
  // The frame repeats its first corner as a fifth point so that the polyline closes.
  const QPolygon frame = RectPoints(PageRect{1, 2, 30, 40});
  ASSERT_EQ(frame.size(), 5);
  EXPECT_EQ(frame[0], QPoint(1, 2));
  EXPECT_EQ(frame[1], QPoint(30, 2));
  EXPECT_EQ(frame[2], QPoint(30, 40));
  EXPECT_EQ(frame[3], QPoint(1, 40));
  EXPECT_EQ(frame[4], frame[0]);
}

}  // namespace
