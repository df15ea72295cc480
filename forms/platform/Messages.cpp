#include "platform/Messages.h"

#include <QApplication>
#include <QByteArrayView>
#include <QMessageBox>
#include <QStringDecoder>
#include <QTextBoundaryFinder>
#include <algorithm>

#include "TextFile.h"
#include "platform/FileEncoding.h"
#include "platform/Services.h"

namespace platform {

QString NormaliseLineBreaks(const QString& text) {
  QString out = text;
  out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return out;
}

QString MessageText(std::string_view text) {
  QStringDecoder eightBit = FileTextDecoder();
  QString out;
  std::size_t pending = 0;  // the 8-bit bytes not yet decoded start here
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = textio::Utf8Length(text.substr(i));
    if (length == 0) {
      ++i;
      continue;
    }
    out += eightBit(QByteArrayView(text.data() + pending, qsizetype(i - pending)));
    out += QString::fromUtf8(text.data() + i, qsizetype(length));
    i += length;
    pending = i;
  }
  out += eightBit(QByteArrayView(text.data() + pending, qsizetype(text.size() - pending)));
  return out;
}

namespace {

constexpr QChar kEllipsis(0x2026);

// The boundary between letters nearest to `at` at or before it (at or after
// it with `forward`): a cut there keeps a letter with its accents, an emoji
// with its modifiers, a flag whole. Only the text around `at` is read, since
// a message can be megabytes long; no letter is longer than that.
qsizetype LetterBoundary(QStringView text, qsizetype at, bool forward) {
  constexpr qsizetype kAround = 64;
  if (at <= 0 || at >= text.size()) return std::clamp<qsizetype>(at, 0, text.size());
  const qsizetype from = std::max<qsizetype>(0, at - kAround);
  QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme,
                              text.mid(from, std::min(text.size(), at + kAround) - from));
  letters.setPosition(at - from);
  if (letters.isAtBoundary()) return at;
  const qsizetype next = forward ? letters.toNextBoundary() : letters.toPreviousBoundary();
  return next < 0 ? at : from + next;
}

// The first `count` characters of the text, fewer when the last would be
// part of a letter.
QStringView Start(QStringView text, qsizetype count) { return text.left(LetterBoundary(text, count, false)); }

// The last `count` characters, fewer when the first would be part of a letter.
QStringView End(QStringView text, qsizetype count) {
  return text.mid(LetterBoundary(text, text.size() - count, true));
}

// Each run of non-blank characters longer than Messages::kMaxToken cut in the
// middle: its start, "…" and its end.
QString CapTokens(const QString& text) {
  QString out;
  qsizetype copied = 0;  // text before this is in `out`
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size;) {
    if (text[i].isSpace()) {
      ++i;
      continue;
    }
    qsizetype end = i;
    while (end < size && !text[end].isSpace()) ++end;
    if (end - i > Messages::kMaxToken) {
      const QStringView token = QStringView(text).mid(i, end - i);
      out += QStringView(text).mid(copied, i - copied);
      out += Start(token, Messages::kTokenStart);
      out += kEllipsis;
      out += End(token, Messages::kTokenEnd);
      copied = end;
    }
    i = end;
  }
  if (copied == 0) return text;
  out += QStringView(text).mid(copied);
  return out;
}

}  // namespace

QString Messages::CapText(const QString& text) {
  QString capped = CapTokens(text);
  QString more;
  const QString lines = NormaliseLineBreaks(capped);
  const qsizetype count = lines.count(QLatin1Char('\n')) + 1;
  if (count > kMaxLines) {
    qsizetype end = -1;
    for (int line = 0; line < kMaxLines; ++line) end = lines.indexOf(QLatin1Char('\n'), end + 1);
    capped = lines.left(end);
    more = QLatin1Char('\n') + kEllipsis + QStringLiteral(" and %1 more").arg(count - kMaxLines);
  }
  // Many short words still make a box too long to lay out.
  if (capped.size() > kMaxText) capped = Start(capped, kMaxText).toString() + kEllipsis;
  return capped + more;
}

QString Messages::CapLine(const QString& text) {
  if (text.size() <= kMaxToken) return text;
  return Start(text, kMaxToken).toString() + kEllipsis;
}

MsgAnswer QtMessages::Present(const QString& caption, const QString& text, MsgIcon icon, MsgButtons buttons) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(caption);
  box.setText(NormaliseLineBreaks(text));
  switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
  }
  switch (buttons) {
    case MsgButtons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      box.setEscapeButton(QMessageBox::Ok);
      break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setEscapeButton(QMessageBox::No);
      break;
    case MsgButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  switch (box.exec()) {
    case QMessageBox::Ok: return MsgAnswer::Ok;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    default: return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
  }
}

void ShowError(const QString& text) {
  services().messages->Show(QGuiApplication::applicationDisplayName(), text, MsgIcon::Error, MsgButtons::Ok);
}

void ShowPlain(const QString& text) { services().messages->Show(QString(), text, MsgIcon::None, MsgButtons::Ok); }

}  // namespace platform
