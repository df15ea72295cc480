// Message boxes: a caption, a text, an icon and a set of buttons; the
// answer is the button pressed.
#pragma once

#include <QString>
#include <string_view>

namespace platform {

enum class MsgIcon { None, Warning, Error, Information, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

class Messages {
 public:
  virtual ~Messages() = default;
  // Shows the box and waits for the answer. CR LF and lone CR or LF in the
  // text all break the line. The text is shown as CapText leaves it, so no
  // message can quote a whole damaged file.
  MsgAnswer Show(const QString& caption, const QString& text, MsgIcon icon, MsgButtons buttons) {
    return Present(caption, CapText(text), icon, buttons);
  }

  // The longest run of non-blank characters a box shows whole; what it keeps
  // of a longer one (its start and its end, which for a path is the file
  // name); the most lines it shows; and the most characters in all.
  static constexpr int kMaxToken = 80;
  static constexpr int kTokenStart = 38;
  static constexpr int kTokenEnd = 40;
  static constexpr int kMaxLines = 30;
  static constexpr int kMaxText = 3000;
  // The text with every run of non-blank characters longer than kMaxToken cut
  // to its first kTokenStart characters, "…" and its last kTokenEnd; past
  // kMaxLines lines, the first kMaxLines followed by "… and N more"; and
  // what is left cut to its first kMaxText characters and "…". A text within
  // these limits comes back as it is.
  static QString CapText(const QString& text);
  // A line's worth of a text of the user's for a caption: its first
  // kMaxToken characters and "…" when it is longer.
  static QString CapLine(const QString& text);

 protected:
  // Shows the capped text.
  virtual MsgAnswer Present(const QString& caption, const QString& text, MsgIcon icon, MsgButtons buttons) = 0;
};

// Message boxes drawn by Qt.
class QtMessages : public Messages {
 protected:
  MsgAnswer Present(const QString& caption, const QString& text, MsgIcon icon, MsgButtons buttons) override;
};

// Line breaks of any kind become "\n".
QString NormaliseLineBreaks(const QString& text);

// An engine's error, refusal or note as the user reads it. It names files by
// their paths, which this system spells in UTF-8, and quotes the files' own
// text: Windows-1252 in the program's formats, UTF-8 from other editors.
// Each well-formed UTF-8 sequence of two to four bytes is read as UTF-8,
// every other byte as Windows-1252. 8-bit text forms such a sequence only
// where a letter from 0xC2 to 0xF4 (Â to ô) is followed by bytes 0x80 to
// 0xBF (symbols such as € and ¿), which words do not hold.
QString MessageText(std::string_view text);

// The error box of bad input: the application title as caption, an error
// icon and one OK button.
void ShowError(const QString& text);
// A plain box: no caption, no icon, one OK button.
void ShowPlain(const QString& text);

}  // namespace platform
