// A text drawn at an angle (degrees, counter-clockwise from the
// horizontal), centred in the widget; transparent unless given a colour.
#pragma once

#include <QColor>
#include <QWidget>

namespace platform {

class AngledLabel : public QWidget {
 public:
  explicit AngledLabel(QWidget* parent = nullptr);

  void SetText(const QString& text);
  QString Text() const { return text_; }
  void SetAngle(double degrees);
  double Angle() const { return angle_; }
  void SetTextColour(const QColor& colour);
  void SetBackground(const QColor& colour);  // invalid: transparent

  // The size of the turned text's bounding box.
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  double angle_ = 0;
  QColor textColour_ = Qt::black;
  QColor background_;
};

}  // namespace platform
