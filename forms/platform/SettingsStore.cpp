#include "platform/SettingsStore.h"

#include <QFile>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <cstdio>
#include <utility>

namespace platform {

namespace {

constexpr auto kFormat = QSettings::IniFormat;

QString FileOfVersion(const QString& versionString) {
  return QSettings(kFormat, QSettings::UserScope, QStringLiteral("OSKO-C"), versionString).fileName();
}

// Whether the file is missing or holds settings QSettings reads whole. It
// reads bytes that are no UTF-8 (an 8-bit name typed in another editor) as
// replacement characters without a word, and would write them back so.
bool Readable(const QString& fileName) {
  QFile file(fileName);
  if (!file.exists()) return true;
  if (!file.open(QIODevice::ReadOnly)) return false;
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8(file.readAll());
  if (utf8.hasError()) return false;
  // Sections are parsed at once, their lines only when first read.
  const QSettings settings(fileName, kFormat);
  (void)settings.allKeys();
  return settings.status() == QSettings::NoError;
}

// A file edited by hand may begin with a UTF-8 byte-order mark or end with a
// Ctrl-Z, which QSettings takes for damage. The file is put back without them
// when what is left reads whole; otherwise it stays as it is.
void DropEditorMarks(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = file.readAll();
  file.close();
  QByteArray text = bytes;
  if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);
  if (text.endsWith('\x1A')) text.chop(1);
  if (text.size() == bytes.size()) return;
  QTemporaryFile rewritten(fileName + QStringLiteral(".XXXXXX"));
  if (!rewritten.open() || rewritten.write(text) != text.size() || !rewritten.flush()) return;
  rewritten.close();
  if (!Readable(rewritten.fileName())) return;
  if (std::rename(QFile::encodeName(rewritten.fileName()).constData(), QFile::encodeName(fileName).constData()) == 0)
    rewritten.setAutoRemove(false);
}

// The first of name, name.2, name.3, ... that is no file yet.
QString FreeName(const QString& name) {
  QString free = name;
  for (int n = 2; QFile::exists(free); ++n) free = name + QLatin1Char('.') + QString::number(n);
  return free;
}

}  // namespace

QtSettingsStore::QtSettingsStore(const QString& versionString)
    : QtSettingsStore(File{FileOfVersion(versionString)}) {}

QtSettingsStore::QtSettingsStore(const File& file) {
  const QString& name = file.name;
  DropEditorMarks(name);
  if (Readable(name)) {
    settings_ = std::make_unique<QSettings>(name, kFormat);
    return;
  }
  const QString kept = FreeName(name + QStringLiteral(".damaged"));
  QFile damaged(name);
  if (!damaged.rename(kept)) {
    readFailure_ = QStringLiteral("The settings file '%1' is not readable, and it cannot be kept as '%2' (%3).")
                       .arg(name, kept, damaged.errorString());
    settings_ = std::make_unique<QSettings>(name, kFormat);
    return;
  }
  readFailure_ = QStringLiteral(
                     "The settings file '%1' is not readable. It is kept as '%2'; the settings that could not be "
                     "read from it start from their defaults.")
                     .arg(name, kept);
  // What could be read goes into a file written afresh; a text that was no
  // UTF-8 came out with replacement characters and is left out.
  settings_ = std::make_unique<QSettings>(name, kFormat);
  const QSettings old(kept, kFormat);
  for (const QString& key : old.allKeys()) {
    const QVariant value = old.value(key);
    if (!value.toString().contains(QChar::ReplacementCharacter)) settings_->setValue(key, value);
  }
}

QtSettingsStore::~QtSettingsStore() = default;

bool QtSettingsStore::Exists(const QString& name) const { return settings_->contains(name); }

QVariant QtSettingsStore::Read(const QString& name) const { return settings_->value(name); }

void QtSettingsStore::Write(const QString& name, const QVariant& value) { settings_->setValue(name, value); }

bool QtSettingsStore::Sync(QString* error) {
  settings_->sync();
  switch (settings_->status()) {
    case QSettings::NoError: return true;
    case QSettings::AccessError:
      if (error) *error = QStringLiteral("The settings file '%1' cannot be written.").arg(settings_->fileName());
      return false;
    case QSettings::FormatError:
      if (error) *error = QStringLiteral("The settings file '%1' is not readable.").arg(settings_->fileName());
      return false;
  }
  return true;
}

QString QtSettingsStore::TakeReadFailure() { return std::exchange(readFailure_, QString()); }

}  // namespace platform
