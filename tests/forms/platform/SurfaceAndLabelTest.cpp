/*
 * Checks how surface data is built and shown, and how a turned label sizes itself.
 * BuildSurfaceArray should make each column X, each value Y and each row Z, pad rows to the column
 * count with 0 for missing or non-finite values, and return an empty array when no finite value
 * exists. SurfaceView is driven with and without OpenGL, and AngledLabel's size hint should swap
 * width and height when upright.
 */
#include <gtest/gtest.h>

#include <QtDataVisualization/QSurfaceDataProxy>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/AngledLabel.h"
#include "platform/SurfaceView.h"

namespace {

TEST(SurfaceViewTest, DataRowsHoldColumnsValuesAndRowsAsXYZ) {
  platform::SurfaceDescription description;
  description.columns = {1, 2, 3};
  description.rows = {10, 20};
  // The second row is one entry short and holds a NaN, so padding and non-finite handling are both
  // exercised.
  description.values = {{1.5, 2.5, 3.5}, {4.5, std::numeric_limits<double>::quiet_NaN()}};  // short row, NaN
  std::unique_ptr<QSurfaceDataArray> array(platform::BuildSurfaceArray(description));
  ASSERT_EQ(array->size(), 2);
  for (QSurfaceDataRow* row : *array) ASSERT_EQ(row->size(), 3);
  // Row 0, column index 2 gives X 3 from columns, Y 3.5 from values and Z 10 from rows.
  EXPECT_EQ(array->at(0)->at(2).position(), QVector3D(3, 3.5f, 10));
  EXPECT_EQ(array->at(1)->at(0).position(), QVector3D(1, 4.5f, 20));
  EXPECT_EQ(array->at(1)->at(1).position(), QVector3D(2, 0, 20));  // not finite
  EXPECT_EQ(array->at(1)->at(2).position(), QVector3D(3, 0, 20));  // missing
  // The unique_ptr frees only the array, so the rows it points to are deleted here.
  qDeleteAll(*array);
}

// Put at 0 each, missing values drew a plane that read as results.
TEST(SurfaceViewTest, GridWithoutAValueDrawsNoSurface) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Rows stay fixed at {1, 2} in every case; only columns and values vary.
  const struct {
    const char* what;
    std::vector<double> columns;
    std::vector<std::vector<double>> values;
  } cases[] = {
      {"rows without values", {1, 2, 3}, {{}, {}}},
      {"no rows of values", {1, 2, 3}, {}},
      {"no value finite", {1, 2, 3}, {{nan, inf, -inf}, {nan}}},
      {"no columns", {}, {{1.5}, {2.5}}},
  };
  for (const auto& c : cases) {
    platform::SurfaceDescription description;
    description.columns = c.columns;
    description.rows = {1, 2};
    description.values = c.values;
    std::unique_ptr<QSurfaceDataArray> array(platform::BuildSurfaceArray(description));
    EXPECT_TRUE(array->isEmpty()) << c.what;
    qDeleteAll(*array);
  }
}

TEST(SurfaceViewTest, ShowsANoticeWithoutOpenGL) {
  // The offscreen platform of the tests has no OpenGL; asking must not crash.
  const bool available = platform::SurfaceView::OpenGLAvailable();
  platform::SurfaceView view(nullptr, available);
  platform::SurfaceDescription description;
  description.columns = {1, 2};
  description.rows = {1, 2};
  description.values = {{1, 2}, {3, 4}};
  view.SetDescription(description);
  view.resize(300, 200);
  view.show();
  EXPECT_EQ(view.Description().values.size(), 2u);
  if (!available) {
    EXPECT_FALSE(view.HasGraph());
    EXPECT_EQ(view.Notice(), QString::fromLatin1(platform::SurfaceView::kNoOpenGLNotice));
    // The view must still paint something, the notice, when it has no graph.
    EXPECT_FALSE(view.grab().isNull());
  }
  // Passing false forces the fallback even where OpenGL exists, and RenderImage then returns a
  // null image.
  platform::SurfaceView forced(nullptr, false);
  forced.SetDescription(description);
  EXPECT_FALSE(forced.HasGraph());
  EXPECT_TRUE(forced.RenderImage(QSize(100, 100)).isNull());
}

TEST(AngledLabelTest, TurnedTextTakesItsTurnedSize) {
  platform::AngledLabel label;
  label.SetText("Reach 101 Upper Burn");
  const QSize flat = label.sizeHint();
  label.SetAngle(90);
  const QSize upright = label.sizeHint();
  EXPECT_GT(flat.width(), flat.height());
  // A tolerance of 2 pixels absorbs rounding from the rotated bounds.
  EXPECT_NEAR(upright.width(), flat.height(), 2);
  EXPECT_NEAR(upright.height(), flat.width(), 2);
  // At 45 degrees only painting is checked, not the size.
  label.SetAngle(45);
  label.resize(label.sizeHint());
  EXPECT_FALSE(label.grab().isNull());
}

}  // namespace
