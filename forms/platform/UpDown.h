// A pair of arrow buttons that steps the whole number of an edit beside it
// between a lowest and a highest value.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace platform {

class UpDown : public QWidget {
  Q_OBJECT
 public:
  UpDown(QLineEdit* associate, int minimum, int maximum, QWidget* parent = nullptr);

  void StepBy(int steps);
  QToolButton* upButton() const { return up_; }
  QToolButton* downButton() const { return down_; }

 signals:
  // The edit's text was changed by a step.
  void Stepped();

 private:
  QLineEdit* associate_;
  int minimum_;
  int maximum_;
  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace platform
