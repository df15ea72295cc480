// Texts and file names as the engine and the files hold them.
#pragma once

#include <QFile>
#include <QString>

#include <string>

#include "TextFile.h"
#include "platform/FileEncoding.h"
#include "platform/Messages.h"

// Descriptions, reach and stream ids, series, set and unit names are texts
// of the files, in their Windows-1252, one character a byte: a name shown and
// looked up again comes back byte for byte, the bytes Windows-1252 leaves
// unassigned too.
inline QString FileText(const std::string& text) { return platform::FromFileText(text); }
inline std::string FileBytes(const QString& text) { return platform::ToFileText(text); }

// Why a box refuses the text typed into it: `what` ("The name") holds a
// character no file can hold, shown as the writers show it; empty when the
// text can be taken.
inline QString UnwritableText(const QString& text, const char* what) {
  const std::string fault = textio::UnwritableText(FileBytes(text), what);
  if (fault.empty()) return QString();
  return FileText(fault) + " from a file. Type it again without that character.";
}

// An engine's error or refusal, which may name a path and quote a file's
// own text: shown as platform::MessageText reads it.
using platform::MessageText;

// A file name in the system's 8-bit encoding, as the engine's file calls take it.
inline std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }
// And back: a path the engine gives, as the windows show it.
inline QString PathText(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
