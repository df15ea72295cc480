// Message boxes: a caption, a text, an icon and a set of buttons; the
// answer is the button pressed.
#pragma once

#include <QString>

namespace platform {

enum class MsgIcon { None, Warning, Error, Information, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

class Messages {
 public:
  virtual ~Messages() = default;
  // Shows the box and waits for the answer. CR LF and lone CR or LF in the
  // text all break the line.
  virtual MsgAnswer Show(const QString& caption, const QString& text, MsgIcon icon, MsgButtons buttons) = 0;
};

// Message boxes drawn by Qt.
class QtMessages : public Messages {
 public:
  MsgAnswer Show(const QString& caption, const QString& text, MsgIcon icon, MsgButtons buttons) override;
};

// Line breaks of any kind become "\n".
QString NormaliseLineBreaks(const QString& text);

// The error box of bad input: the application title as caption, an error
// icon and one OK button.
void ShowError(const QString& text);
// A plain box: no caption, no icon, one OK button.
void ShowPlain(const QString& text);

}  // namespace platform
