// A spin box for a whole number in a range, as the chart windows' reach and
// day selectors use it. Letters are dropped; every other key of a number is
// kept, so a number the box cannot take is refused instead of being read as
// another one ("1,5" is not 15). Typing changes no value: when the box is
// left or Return is pressed, a whole number outside the range goes to the
// nearest end, and any other text (empty, "1,5", "1e2") is refused with the
// conversion error (a text that may hold a group separator, "4,500", as
// ambiguous) while the value stays the one before the typing. The arrows
// change the value at once.
#pragma once

#include <QSpinBox>
#include <optional>

namespace platform {

class WholeNumberBox : public QSpinBox {
  Q_OBJECT
 public:
  explicit WholeNumberBox(QWidget* parent = nullptr);

  // Why `text` is refused.
  static QString RefusalText(const QString& text);

 protected:
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
  int valueFromText(const QString& text) const override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The whole number `text` holds, in range or not.
  static std::optional<int> WholeValue(const QString& text);
  // Whether the box's text gives a value in range, after fixup.
  bool TextTaken() const;
};

}  // namespace platform
