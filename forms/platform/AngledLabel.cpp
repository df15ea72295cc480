/*
 * Draws one string turned by an angle about the widget's centre. Changes to text and angle call
 * updateGeometry because the size hint depends on both; colour changes need only a repaint.
 */
#include "platform/AngledLabel.h"

#include <QPainter>
#include <QTransform>
#include <cmath>

namespace platform {

AngledLabel::AngledLabel(QWidget* parent) : QWidget(parent) {}

void AngledLabel::SetText(const QString& text) {
  text_ = text;
  updateGeometry();
  update();
}

void AngledLabel::SetAngle(double degrees) {
  angle_ = degrees;
  updateGeometry();
  update();
}

void AngledLabel::SetTextColour(const QColor& colour) {
  textColour_ = colour;
  update();
}

void AngledLabel::SetBackground(const QColor& colour) {
  background_ = colour;
  update();
}

QSize AngledLabel::sizeHint() const {
  const QRect text = fontMetrics().boundingRect(text_);
  QTransform turn;
  turn.rotate(-angle_);
  // The text box is centred on the origin before it is turned, so the hint is the turned box's
  // extent, rounded up and padded by 2.
  const QRectF box = turn.mapRect(QRectF(-text.width() / 2.0, -text.height() / 2.0, text.width(), text.height()));
  return QSize(int(std::ceil(box.width())) + 2, int(std::ceil(box.height())) + 2);
}

void AngledLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  if (background_.isValid()) painter.fillRect(rect(), background_);
  painter.translate(width() / 2.0, height() / 2.0);
  painter.rotate(-angle_);  // Qt turns clockwise
  painter.setPen(textColour_);
  const QRect text = fontMetrics().boundingRect(text_);
  // The rectangle is 2 wider than the measured text, so the last glyph is not clipped after
  // rotation.
  painter.drawText(QRectF(-text.width() / 2.0 - 1, -text.height() / 2.0, text.width() + 2, text.height()),
                   Qt::AlignCenter, text_);
}

}  // namespace platform
