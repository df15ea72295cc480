// Texts and file names as the engine and the files hold them.
#pragma once

#include <QFile>
#include <QString>
#include <QStringDecoder>

#include <string>

// Reach ids, series and set names are 8-bit texts of the files, one
// character a byte: a name shown and looked up again comes back byte for byte.
inline QString FileText(const std::string& text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }
inline std::string FileBytes(const QString& text) { return text.toLatin1().toStdString(); }

// An engine's error or refusal: it names the file by its path, which this
// system spells in UTF-8, and may quote the file's own bytes, which are
// 8-bit texts. Read as UTF-8 where that is what it is, so that a folder
// called "Jürgen" is named right, and as FileText otherwise.
inline QString MessageText(const std::string& text) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString decoded = utf8(QByteArrayView(text.data(), qsizetype(text.size())));
  return utf8.hasError() ? FileText(text) : decoded;
}

// A file name in the system's 8-bit encoding, as the engine's file calls take it.
inline std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }
