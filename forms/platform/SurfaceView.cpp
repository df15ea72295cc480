#include "platform/SurfaceView.h"

#include <QLabel>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QVBoxLayout>
#include <QtDataVisualization/Q3DSurface>
#include <QtDataVisualization/QSurface3DSeries>
#include <QtDataVisualization/QSurfaceDataProxy>
#include <QtDataVisualization/QValue3DAxis>
#include <cmath>

namespace platform {

QSurfaceDataArray* BuildSurfaceArray(const SurfaceDescription& description) {
  auto* array = new QSurfaceDataArray;
  array->reserve(static_cast<qsizetype>(description.rows.size()));
  for (std::size_t r = 0; r < description.rows.size(); ++r) {
    auto* row = new QSurfaceDataRow(static_cast<qsizetype>(description.columns.size()));
    for (std::size_t c = 0; c < description.columns.size(); ++c) {
      double y = 0;
      if (r < description.values.size() && c < description.values[r].size() && std::isfinite(description.values[r][c]))
        y = description.values[r][c];
      (*row)[c].setPosition(QVector3D(float(description.columns[c]), float(y), float(description.rows[r])));
    }
    array->append(row);
  }
  return array;
}

bool SurfaceView::OpenGLAvailable() {
  QOpenGLContext context;
  if (!context.create()) return false;
  QOffscreenSurface surface;
  surface.setFormat(context.format());
  surface.create();
  if (!surface.isValid()) return false;
  const bool current = context.makeCurrent(&surface);
  if (current) context.doneCurrent();
  return current;
}

SurfaceView::SurfaceView(QWidget* parent, bool openGL) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (openGL) {
    graph_ = new Q3DSurface;
    series_ = new QSurface3DSeries;
    series_->setDrawMode(QSurface3DSeries::DrawSurfaceAndWireframe);
    series_->setFlatShadingEnabled(false);
    graph_->addSeries(series_);
    graph_->setAxisX(new QValue3DAxis);
    graph_->setAxisY(new QValue3DAxis);
    graph_->setAxisZ(new QValue3DAxis);
    layout->addWidget(QWidget::createWindowContainer(graph_, this));
  } else {
    notice_ = new QLabel(QString::fromLatin1(kNoOpenGLNotice), this);
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setWordWrap(true);
    layout->addWidget(notice_);
  }
}

QString SurfaceView::Notice() const { return notice_ ? notice_->text() : QString(); }

void SurfaceView::SetDescription(const SurfaceDescription& description) {
  description_ = description;
  if (!graph_) return;
  series_->dataProxy()->resetArray(BuildSurfaceArray(description_));
  QLinearGradient ramp;
  ramp.setColorAt(0, description_.low);
  ramp.setColorAt(1, description_.high);
  series_->setBaseGradient(ramp);
  series_->setColorStyle(Q3DTheme::ColorStyleRangeGradient);
  graph_->axisX()->setTitle(description_.xTitle);
  graph_->axisY()->setTitle(description_.yTitle);
  graph_->axisZ()->setTitle(description_.zTitle);
  for (QAbstract3DAxis* a : {static_cast<QAbstract3DAxis*>(graph_->axisX()), static_cast<QAbstract3DAxis*>(graph_->axisY()),
                             static_cast<QAbstract3DAxis*>(graph_->axisZ())})
    a->setTitleVisible(!a->title().isEmpty());
  graph_->setTitle(description_.title);
  graph_->scene()->activeCamera()->setCameraPosition(description_.rotation, description_.elevation, description_.zoom);
}

QImage SurfaceView::RenderImage(const QSize& size) {
  return graph_ ? graph_->renderToImage(4, size) : QImage();
}

}  // namespace platform
