// The chart value log shows the clicked point of a bar chart: x of a
// horizontal bar, y of a vertical one, and its label when it has one.

#include <gtest/gtest.h>

#include <QLabel>

#include "app/Workspace.h"
#include "charts/ChartValueLog.h"
#include "platform/ChartView.h"

namespace {

// The single series has two points but only one label, so point 1 has no label and shows an empty
// one.
platform::ChartDescription Bars(platform::SeriesKind kind) {
  platform::ChartDescription description;
  description.title = QStringList{"Total loads", "second line"};
  platform::SeriesDescription s;
  s.kind = kind;
  s.points = {QPointF(1, 2.5), QPointF(1234.5678, 2)};
  s.labels = QStringList{"Forest"};
  description.series.push_back(s);
  return description;
}

// A vertical bar shows the point's y and a horizontal bar its x. 1234.5678 is shown with grouping
// and three decimals as "1,234.568".
TEST(ChartValueLog, ShowsTheClickedPointsValueAlongItsBarAndItsLabel) {
  Workspace workspace;
  TChartValueLog log(workspace);
  platform::ChartView chart;
  struct Case {
    platform::SeriesKind kind;
    int point;
    const char* value;
    const char* label;
  };
  for (const Case& c : {Case{platform::SeriesKind::Bar, 0, "2.5", "Forest"},
                        Case{platform::SeriesKind::HorizontalBar, 0, "1", "Forest"},
                        Case{platform::SeriesKind::HorizontalBar, 1, "1,234.568", ""},
                        Case{platform::SeriesKind::Bar, 1, "2", ""}}) {
    chart.SetDescription(Bars(c.kind));
    log.ShowPoint(chart, 0, c.point);
    // Only the first line of the two-line title reaches the chart label.
    EXPECT_EQ(log.ChartLabel->text(), "Total loads");
    EXPECT_EQ(log.ValueLabel->text(), c.value);
    EXPECT_EQ(log.ValueLabelLabel->text(), c.label);
  }
  // Point 7 is past the series' two points: the chart label is still set but no value is shown.
  log.ShowPoint(chart, 0, 7);
  EXPECT_EQ(log.ChartLabel->text(), "Total loads");
  EXPECT_TRUE(log.ValueLabel->text().isEmpty());
  // The chart holds only one series, so series 3 also leaves the value empty.
  log.ShowPoint(chart, 3, 0);
  EXPECT_TRUE(log.ValueLabel->text().isEmpty());
}

}  // namespace
