// Texts and file names as the engine and the files hold them.
#pragma once

#include <QFile>
#include <QString>

#include <string>

#include "platform/Messages.h"

// Reach ids, series and set names are 8-bit texts of the files, one
// character a byte: a name shown and looked up again comes back byte for byte.
inline QString FileText(const std::string& text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }
inline std::string FileBytes(const QString& text) { return text.toLatin1().toStdString(); }

// An engine's error or refusal, which may name a path and quote a file's
// own text: shown as platform::MessageText reads it.
using platform::MessageText;

// A file name in the system's 8-bit encoding, as the engine's file calls take it.
inline std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }
