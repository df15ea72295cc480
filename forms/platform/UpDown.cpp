/*
 * Two stacked arrow buttons, set to repeat while held, step the whole number in a line edit up or
 * down by one within the range. StepBy reads the edit's text, clamps the stepped value, writes it
 * back and emits Stepped each time it writes.
 */
#include "platform/UpDown.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace platform {

UpDown::UpDown(QLineEdit* associate, int minimum, int maximum, QWidget* parent)
    : QWidget(parent), associate_(associate), minimum_(minimum), maximum_(maximum) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  up_ = new QToolButton(this);
  down_ = new QToolButton(this);
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up_, down_}) {
    b->setAutoRepeat(true);
    // Without focus, the buttons leave the keyboard focus in the edit while they are clicked.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(16, 11);
    layout->addWidget(b);
  }
  connect(up_, &QToolButton::clicked, this, [this] { StepBy(1); });
  connect(down_, &QToolButton::clicked, this, [this] { StepBy(-1); });
}

void UpDown::StepBy(int steps) {
  bool ok = false;
  int value = associate_->text().trimmed().toInt(&ok);
  // A text that is no number steps from the nearest end.
  if (!ok) value = steps > 0 ? minimum_ - 1 : maximum_ + 1;
  const int next = std::clamp(value + steps, minimum_, maximum_);
  // At an end, for example 10 with maximum 10 stepping up, the clamp gives back the same value,
  // and nothing is written or emitted.
  if (ok && next == value) return;
  associate_->setText(QString::number(next));
  emit Stepped();
}

}  // namespace platform
