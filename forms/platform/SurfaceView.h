// A surface chart (values over a grid of x and z) on Qt Data Visualization.
// It needs OpenGL; where no context can be made (the offscreen platform, a
// display without GL) the view shows a plain notice instead.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <QtDataVisualization/QSurfaceDataProxy>
#include <vector>

class QLabel;
class Q3DSurface;
class QSurface3DSeries;

namespace platform {

class AngledLabel;

// The 3D view as a chart window's scroll bars set it: rotation and elevation
// in degrees (360 looks straight at the front at eye level, 270 from the side
// or from above), zoom in percent of the chart's natural size at
// kNaturalZoom, offsets (-500..500) that shift the picture right and down,
// 250 and beyond by half the box's size on the screen.
struct SurfaceCamera {
  static constexpr int kNaturalZoom = 63;
  // Up to this zoom (the window's "Defaults") the graph and its labels fit
  // their viewport whole at every size, in every view and at every offset.
  static constexpr int kWholeZoom = 66;
  int rotation = 324;
  int elevation = 336;
  int zoom = kNaturalZoom;
  int horizontalOffset = -36;
  int verticalOffset = 2;
  bool operator==(const SurfaceCamera&) const = default;
};

struct SurfaceDescription {
  QString title;
  QString xTitle, yTitle, zTitle;
  std::vector<double> columns;              // x of each column
  std::vector<double> rows;                 // z of each row
  std::vector<std::vector<double>> values;  // y, [row][column]
  // x labels as dates (x in day numbers, see ChartDescription.h).
  bool xDates = false;
  QString xDateFormat = QStringLiteral("dd/MM/yyyy");
  // One grid line and a whole-number label per row (rows 1, 2, 3...).
  bool rowLines = false;
  // Number axes end on round labels and write them by the charts' one rule
  // (AxisScale).
  QColor low = QColor(0, 0, 255), high = QColor(255, 0, 0);  // colour ramp
  SurfaceCamera camera;
};

// The data the surface is drawn from: one row per entry of `rows`, item (r, c) at
// (columns[c], values[r][c], rows[r]); every row as wide as `columns`
// (missing and non-finite values 0). No row at all when no item has a value:
// results that are not there draw no surface, where a plane at 0 would read
// as results. The caller owns the array.
QSurfaceDataArray* BuildSurfaceArray(const SurfaceDescription& description);

class SurfaceView : public QWidget {
 public:
  // `openGL` false: only the notice, whatever the platform offers.
  explicit SurfaceView(QWidget* parent = nullptr, bool openGL = OpenGLAvailable());

  void SetDescription(const SurfaceDescription& description);
  const SurfaceDescription& Description() const { return description_; }
  // Moves the view only; the data stay as they are.
  void SetCamera(const SurfaceCamera& camera);
  // True when the surface is drawn, false when the notice stands in for it.
  bool HasGraph() const { return graph_ != nullptr; }
  QString Notice() const;
  // The title, the axis titles and the surface drawn to an image (empty
  // without OpenGL).
  QImage RenderImage(const QSize& size);
  // Where RenderImage draws the graph in a picture of `size`: below the
  // title, right of the height's title, above the x and z titles.
  QRect GraphArea(const QSize& size) const;

  // The graph draws its own axis titles a few pixels high, so they stand
  // beside it as ordinary text: the height title turned upright at the left,
  // the x and z titles below (x under the front, z under the depth as the
  // view opens). Shown only with the surface.
  const AngledLabel& YTitle() const { return *yTitle_; }
  const QLabel& XTitle() const { return *xTitle_; }
  const QLabel& ZTitle() const { return *zTitle_; }

  // Whether an OpenGL context can be made on this platform.
  static bool OpenGLAvailable();

  static inline const char* kNoOpenGLNotice = "The 3D surface cannot be drawn: this display offers no OpenGL.";

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // Places the camera for a viewport of `viewport` pixels and sizes the axis
  // labels so that their digits are the window's text size.
  void FitView(const QSize& viewport);
  // Labels each axis every so many steps, so that no two of its labels
  // stand on each other in the view and two of them at least are drawn
  // where the axis is not seen end on (the height's lowest and highest
  // among them): the labels drawn in `labelFont`, a unit of the scene
  // `pixelsPerUnit` long.
  void ThinLabels(const QFont& labelFont, double pixelsPerUnit);

  SurfaceDescription description_;
  // The widest label of each axis.
  struct {
    QString days, heights, reaches;
  } widestLabels_;
  Q3DSurface* graph_ = nullptr;
  QSurface3DSeries* series_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* notice_ = nullptr;
  AngledLabel* yTitle_ = nullptr;
  QLabel* xTitle_ = nullptr;
  QLabel* zTitle_ = nullptr;
};

}  // namespace platform
