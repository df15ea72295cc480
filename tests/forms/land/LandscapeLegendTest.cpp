// The landscape-unit legend: its grid rule, a width too small for one item,
// the units' colours and the check boxes that switch a unit's lines.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>

#include "land/LandscapeLegend.h"
#include "platform/SeriesColour.h"

namespace {

TEST(LandscapeLegend, GridHoldsAsManyColumnsAsFitAndNeverNone) {
  struct Case {
    int width, itemWidth, count;
    int columns, height;
  };
  // height = (count div columns) x 15 + 30
  for (const Case& c : {Case{620, 100, 6, 6, 45},   // six units in one full row: two rows' height
                        Case{620, 100, 5, 6, 30},   // one row, not full
                        Case{440, 100, 6, 4, 45},   // four columns: two rows
                        Case{440, 100, 4, 4, 45},   // four units in four columns: also two rows' height
                        Case{440, 100, 9, 4, 60},
                        Case{119, 100, 3, 1, 75},   // a width of one item less 1: still one column
                        Case{50, 100, 3, 1, 75},    // narrower than an item
                        Case{0, 100, 3, 1, 75},     // no width at all
                        Case{-40, 100, 3, 1, 75},
                        Case{620, 0, 3, 1, 75},     // an item without width
                        Case{620, 100, 0, 6, 30}}) {
    SCOPED_TRACE(testing::Message() << c.width << " " << c.itemWidth << " " << c.count);
    const landlegend::Grid grid = landlegend::Lay(c.width, c.itemWidth, c.count);
    EXPECT_EQ(grid.columns, c.columns);
    EXPECT_EQ(grid.height, c.height);
    EXPECT_EQ(grid.columnWidth, std::max(c.width, 0) / c.columns);
  }
  EXPECT_EQ(landlegend::Lay(440, 100, 9, 20).height, 70);
}

TEST(LandscapeLegend, UnitsKeepTheColoursOfTheRestartedSequence) {
  platform::SeedSeriesColours();
  const QColor first = platform::RandomSeriesColour();
  const QColor second = platform::RandomSeriesColour();
  platform::RandomSeriesColour();  // the sequence moves on elsewhere
  const std::vector<QColor> colours = landlegend::UnitColours(2);
  ASSERT_EQ(colours.size(), 2u);
  EXPECT_EQ(colours[0], first);
  EXPECT_EQ(colours[1], second);
  EXPECT_EQ(landlegend::UnitColours(2), colours);
  EXPECT_TRUE(landlegend::UnitColours(0).empty());
}

TEST(LandscapeLegend, ItemsFillRowsOfTheColumnsTheWidthHolds) {
  const std::vector<QColor> colours = landlegend::UnitColours(5);
  const QStringList names = {"Forest", "Moor", "Arable", "Urban", "Water"};
  for (LandscapeLegend::Kind kind : {LandscapeLegend::Kind::Swatches, LandscapeLegend::Kind::CheckBoxes}) {
    SCOPED_TRACE(static_cast<int>(kind));
    QWidget window;
    auto* legend = new LandscapeLegend(kind, names, colours, &window);
    window.show();
    ASSERT_EQ(legend->Count(), 5);
    auto item = [&](int unit) -> QWidget* {
      if (kind == LandscapeLegend::Kind::CheckBoxes) return legend->Box(unit);
      return legend->Label(unit);
    };
    // Room for three items: rows of three.
    legend->resize(legend->ItemWidth() * 3 + 20, 100);
    EXPECT_EQ(legend->Grid().columns, 3);
    EXPECT_EQ(item(3)->x(), item(0)->x());
    EXPECT_GT(item(3)->y(), item(0)->y());
    EXPECT_GT(item(1)->x(), item(0)->x());
    EXPECT_EQ(item(1)->y(), item(0)->y());
    EXPECT_EQ(legend->heightForWidth(legend->width()), (5 / 3) * legend->RowStep() + 30);
    // Narrower than one item: one column, every item under the last.
    legend->resize(10, 100);
    EXPECT_EQ(legend->Grid().columns, 1);
    for (int unit = 1; unit < 5; ++unit) {
      EXPECT_EQ(item(unit)->x(), item(0)->x());
      EXPECT_EQ(item(unit)->y(), item(unit - 1)->y() + legend->RowStep());
    }
    EXPECT_EQ(legend->heightForWidth(0), 5 * legend->RowStep() + 30);
    // Each unit in its colour, texts the short names.
    for (int unit = 0; unit < 5; ++unit) {
      if (kind == LandscapeLegend::Kind::CheckBoxes) {
        EXPECT_EQ(legend->Box(unit)->text(), names[unit]);
        EXPECT_EQ(legend->Box(unit)->palette().color(QPalette::WindowText), colours[unit]);
        EXPECT_TRUE(legend->Box(unit)->font().bold());
        EXPECT_EQ(legend->Swatch(unit), nullptr);
      } else {
        EXPECT_EQ(legend->Label(unit)->text(), names[unit]);
        EXPECT_EQ(legend->Swatch(unit)->palette().color(QPalette::Window), colours[unit]);
        EXPECT_EQ(legend->Box(unit), nullptr);
      }
    }
  }
}

TEST(LandscapeLegend, CheckBoxesSwitchTheirUnitAndSwatchesShowEveryUnit) {
  const std::vector<QColor> colours = landlegend::UnitColours(3);
  LandscapeLegend boxes(LandscapeLegend::Kind::CheckBoxes, {"A", "B", "C"}, colours, nullptr);
  std::vector<std::pair<int, bool>> toggled;
  QObject::connect(&boxes, &LandscapeLegend::UnitToggled,
                   [&](int unit, bool shown) { toggled.emplace_back(unit, shown); });
  EXPECT_TRUE(boxes.Shown(0) && boxes.Shown(1) && boxes.Shown(2));
  boxes.Box(1)->click();
  EXPECT_FALSE(boxes.Shown(1));
  boxes.Box(1)->click();
  EXPECT_EQ(toggled, (std::vector<std::pair<int, bool>>{{1, false}, {1, true}}));
  EXPECT_FALSE(boxes.Shown(3));
  EXPECT_FALSE(boxes.Shown(-1));

  // Names and colours of different lengths: the shorter list counts.
  LandscapeLegend swatches(LandscapeLegend::Kind::Swatches, {"A", "B", "C", "D"}, colours, nullptr);
  EXPECT_EQ(swatches.Count(), 3);
  EXPECT_TRUE(swatches.Shown(2));
  EXPECT_FALSE(swatches.Shown(3));
}

}  // namespace
