#include "platform/WholeNumberBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

#include "platform/Messages.h"
#include "platform/NumberFormat.h"

namespace platform {

WholeNumberBox::WholeNumberBox(QWidget* parent) : QSpinBox(parent) {
  // A value taken at each key would move the window to every number on
  // the way ("12" passes 1) and to the start of one it then refuses ("3,5").
  setKeyboardTracking(false);
}

QString WholeNumberBox::RefusalText(const QString& text) {
  // A whole number beyond the range is taken, at the nearest end.
  const auto refusal = [](const QString& typed) { return WholeValue(typed) ? QString() : RefusalText(typed); };
  if (const std::optional<QString> ambiguity = AmbiguityOf(text, refusal)) return *ambiguity;
  return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

std::optional<int> WholeNumberBox::WholeValue(const QString& text) {
  bool ok = false;
  // Digits and an optional sign, read without the user's locale.
  const int value = text.trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

QValidator::State WholeNumberBox::validate(QString& input, int&) const {
  if (!std::all_of(input.begin(), input.end(), CanBelongToNumber)) return QValidator::Invalid;
  const std::optional<int> value = WholeValue(input);
  return value && *value >= minimum() && *value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

void WholeNumberBox::fixup(QString& input) const {
  if (const std::optional<int> value = WholeValue(input))
    input = QString::number(std::clamp(*value, minimum(), maximum()));
}

int WholeNumberBox::valueFromText(const QString& text) const { return WholeValue(text).value_or(value()); }

bool WholeNumberBox::TextTaken() const {
  QString text = lineEdit()->text();
  int pos = 0;
  if (validate(text, pos) == QValidator::Acceptable) return true;
  fixup(text);
  return validate(text, pos) == QValidator::Acceptable;
}

void WholeNumberBox::focusOutEvent(QFocusEvent* event) {
  const QString typed = lineEdit()->text();
  const bool refused = !TextTaken();
  // The spin box puts the value back first, so the box is settled while
  // the message is shown.
  QSpinBox::focusOutEvent(event);
  if (refused) ShowError(RefusalText(typed));
}

void WholeNumberBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
    QSpinBox::keyPressEvent(event);
    return;
  }
  const QString typed = lineEdit()->text();
  const bool refused = !TextTaken();
  QSpinBox::keyPressEvent(event);
  if (refused) ShowError(RefusalText(typed));
}

}  // namespace platform
