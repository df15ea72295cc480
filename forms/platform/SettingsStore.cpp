#include "platform/SettingsStore.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <algorithm>
#include <utility>

#include "TextFile.h"

namespace platform {

namespace {

// The file's syntax. On Linux the native format keeps the same syntax, in a
// ".conf" file; only its place is taken from the native format.
constexpr auto kFormat = QSettings::IniFormat;
const QString kOrganisation = QStringLiteral("OSKO-C");
constexpr int kMostLinks = 40;  // as the system follows them
// Where the program's file records the text of the last release's file it
// last read: a section no setting is kept in, which earlier builds keep as
// they find it.
const QString kLastReleaseText = QStringLiteral("LastReleaseFile/TextDigest");

// Where QSettings keeps the version's settings in the format. Found beside
// another name's file: a QSettings made for the version's reads its file at
// once, and would wait for ever on a pipe there.
QString FileOfVersion(QSettings::Format format, const QString& versionString) {
  const QFileInfo beside(QSettings(format, QSettings::UserScope, kOrganisation, QStringLiteral("path")).fileName());
  return beside.dir().filePath(versionString + QLatin1Char('.') + beside.suffix());
}

// Whether anything stands at the path, a dangling link included.
bool Present(const QString& name) {
  const QFileInfo info(name);
  return info.exists() || info.isSymLink();
}

QString NotARegularFile(const QString& name) {
  return QString::fromStdString(textio::NotARegularFile(QFile::encodeName(name).toStdString()));
}

// The file at the end of the links the name is; the name itself when it is
// no link, or a loop.
QString LinkedFile(const QString& name) {
  QFileInfo info(name);
  for (int hops = 0; hops < kMostLinks && info.isSymLink(); ++hops) info.setFile(info.symLinkTarget());
  return info.isSymLink() ? name : info.filePath();
}

// A file the user may not write, or one with no write permission at all,
// which even an account that may write anything leaves alone.
bool ReadOnly(const QString& name) {
  const QFileInfo info(name);
  constexpr auto kAnyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
  return info.exists() && (!info.isWritable() || !(info.permissions() & kAnyWrite));
}

// Why the user may not read the file, in the readers' words; empty when
// they may. Opening it tells, where the permission bits would not: another
// user's file may be open to a group, or an account may read anything.
QString NotReadable(const QString& name) {
  QFile file(name);
  if (file.open(QIODevice::ReadOnly)) return QString();
  return QStringLiteral("the file cannot be opened (%1)").arg(file.errorString());
}

// Why the settings in the path cannot be read at all; empty when they can.
// A pipe is not opened: that waits for a writer that never comes.
QString Unreadable(const QString& name) {
  const QString notAFile = NotARegularFile(name);
  return notAFile.isEmpty() ? NotReadable(name) : notAFile;
}

QByteArray BytesOf(const QString& name) {
  QFile file(name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file edited by hand may begin with a UTF-8 byte-order mark or end with a
// Ctrl-Z, which QSettings takes for damage.
QByteArray WithoutEditorMarks(QByteArray text) {
  if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);
  if (text.endsWith('\x1A')) text.chop(1);
  return text;
}

// A private file holding the text, for QSettings to read.
std::unique_ptr<QTemporaryFile> CopyOf(const QByteArray& text) {
  auto copy = std::make_unique<QTemporaryFile>();
  if (copy->open()) {
    copy->write(text);
    copy->close();
  }
  return copy;
}

// Whether the text holds settings QSettings reads whole. It reads bytes that
// are no UTF-8 (an 8-bit name typed in another editor) as replacement
// characters without a word, and would write them back so.
bool Readable(const QByteArray& text) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString decoded = utf8(text);  // decodes when made a QString
  if (utf8.hasError()) return false;
  const std::unique_ptr<QTemporaryFile> copy = CopyOf(text);
  // Sections are parsed at once, their lines only when first read.
  const QSettings settings(copy->fileName(), kFormat);
  (void)settings.allKeys();
  return settings.status() == QSettings::NoError;
}

// Whether a value read from a damaged file is as the program wrote it: a
// text with no replacement character (bytes that were no UTF-8) and no
// control character (the NULs of a UTF-16 file read as 8-bit text).
bool ReadableValue(const QVariant& value) {
  if (value.typeId() != QMetaType::QString) return false;
  const QString text = value.toString();
  return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
    return c == QChar::ReplacementCharacter || c.category() == QChar::Other_Control;
  });
}

// Sets in `into` the settings the program stores that the file gives with
// values as the program wrote them: what a damaged file still gives.
void CarryOver(const QString& from, const QStringList& settingNames, QSettings& into) {
  if (from.isEmpty()) return;
  const QSettings old(from, kFormat);
  for (const QString& key : old.allKeys())
    if (settingNames.contains(key) && ReadableValue(old.value(key))) into.setValue(key, old.value(key));
}

// Writes the text in place of the file, atomically; QSaveFile keeps the
// file's mode. Why it could not, or empty.
QString Rewrite(const QString& name, const QByteArray& text) {
  QSaveFile file(name);
  if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit()) return QString();
  return file.errorString();
}

// The first of name, name.2, name.3, ... that is no file yet.
QString FreeName(const QString& name) {
  QString free = name;
  for (int n = 2; Present(free); ++n) free = name + QLatin1Char('.') + QString::number(n);
  return free;
}

QString DigestOf(const QByteArray& text) {
  return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

// The digest of the last release's text the program's file records; empty
// when it records none (a file of an earlier build) or cannot be read.
QString RecordedText(const QString& own) {
  if (!Unreadable(own).isEmpty()) return QString();
  return QSettings(own, kFormat).value(kLastReleaseText).toString();
}

// How the last release's file was found newer than the program's: by its
// text, which changed since it was last read, or by its date.
QString NewerOne(const QString& earlier, bool byText) {
  return byText ? QStringLiteral("The settings file changed since it was last read is the last release's '%1'")
                      .arg(earlier)
                : QStringLiteral("The settings file changed last is the last release's '%1'").arg(earlier);
}

// Whether the file at the end of the links was changed after the other's;
// a file that is not there counts as older than any.
bool ChangedAfter(const QString& name, const QString& other) {
  const QDateTime changed = QFileInfo(name).lastModified();
  const QDateTime otherChanged = QFileInfo(other).lastModified();
  return changed.isValid() && (!otherChanged.isValid() || changed > otherChanged);
}

QString Unwritable(const QString& name, const QString& why) {
  return QStringLiteral("The settings file '%1' cannot be written: %2.").arg(name, why);
}

// A file that is not readable whole and is not written; the settings it
// could not give are `others`: from another file, or their defaults.
QString LeftUnreadable(const QString& name, const QString& readOnly, const QString& others) {
  return QStringLiteral(
             "The settings file '%1' is not readable whole%2: it is left as it is. The settings that could not "
             "be read from it %3.")
      .arg(name, readOnly, others);
}

// Where the settings a file could not give come from: the other file, or
// their defaults when there is none.
QString Others(const QString& other) {
  return other.isEmpty() ? QStringLiteral("start from their defaults")
                         : QStringLiteral("are read from '%1'").arg(other);
}

// The last release's file read in place of the program's, which is left as
// it is for the reason given.
QString ReadNotStored(const QString& newer, const QString& own, const QString& left) {
  return QStringLiteral("%1: its settings are read and not stored, since '%2' is left as it is: %3.")
      .arg(newer, own, left);
}

// What is said of one file, then of another in the same box.
QString AndThen(const QString& first, const QString& then) {
  return then.isEmpty() ? first : first + QStringLiteral("\n\n") + then;
}

// A file not read at all; `instead` tells where the settings come from.
QString CannotBeRead(const QString& name, const QString& why, const QString& instead) {
  return QStringLiteral("The settings file '%1' cannot be read: %2. The settings %3 and are not stored.")
      .arg(name, why, instead);
}

// Why the program's file may not be replaced by the last release's
// settings; empty when it may.
QString NotReplaceable(const QString& name) {
  if (QString why = NotReadable(name); !why.isEmpty()) return why;
  return ReadOnly(name) ? QStringLiteral("it is read-only") : QString();
}

// Copies the program's file with its mode beside it, under ".older" added
// to its name, as `kept`. Why it could not, or empty.
QString KeepEarlier(const QString& own, QString* kept) {
  *kept = FreeName(own + QStringLiteral(".older"));
  QFile file(own);
  return file.copy(*kept) ? QString()
                          : QStringLiteral("its settings cannot be kept as '%1' (%2)").arg(*kept, file.errorString());
}

// Puts the text of the last release's file in the program's file, whose
// own text is first kept beside it, as `kept`. Why it was left as it is, or
// empty.
QString TakeOver(const QString& earlier, const QByteArray& text, const QString& own, QString* kept) {
  if (!NotARegularFile(own).isEmpty()) {  // none yet
    QFile from(earlier);
    return from.copy(own) ? QString() : QStringLiteral("it cannot be made (%1)").arg(from.errorString());
  }
  if (QString why = NotReplaceable(own); !why.isEmpty()) return why;
  if (QString why = KeepEarlier(own, kept); !why.isEmpty()) return why;
  if (const QString why = Rewrite(own, text); !why.isEmpty()) {
    QFile::remove(*kept);
    return QStringLiteral("it cannot be replaced (%1)").arg(why);
  }
  return QString();
}

}  // namespace

QtSettingsStore::QtSettingsStore(const QString& versionString, const QStringList& settingNames) {
  const QString own = LinkedFile(FileOfVersion(QSettings::NativeFormat, versionString));
  const QString earlier = LinkedFile(FileOfVersion(QSettings::IniFormat, versionString));
  const bool ownIsFile = NotARegularFile(own).isEmpty();
  // The last release's file counts only as a file, and only beside a file of
  // the program's or none: a pipe is not opened.
  if (earlier == own || !NotARegularFile(earlier).isEmpty() || (Present(own) && !ownIsFile)) {
    Open(own, settingNames, QString());
    return;
  }
  const bool ownReadable = ownIsFile && NotReadable(own).isEmpty();
  const bool earlierReadable = NotReadable(earlier).isEmpty();
  const QByteArray earlierText = earlierReadable ? BytesOf(earlier) : QByteArray();
  // Once the program's file records the last release's text it read, only
  // another text is newer: a date set ahead, a copy or a clock set back
  // tells nothing of which settings the user set last. A file of an earlier
  // build records none, and the file changed last is read.
  const QString recorded = ownReadable && earlierReadable ? RecordedText(own) : QString();
  const bool byText = !recorded.isEmpty();
  const bool datedAfter = ChangedAfter(earlier, own);
  const bool earlierNewer = byText ? recorded != DigestOf(earlierText) : datedAfter;
  // An empty file gives no settings: taken over, it would undo every one.
  const bool earlierEmpty = ownReadable && earlierReadable && WithoutEditorMarks(earlierText).trimmed().isEmpty();
  if (!earlierNewer || earlierEmpty) {
    // What the program's file cannot give, the older file still may.
    const bool fellBack = Open(own, settingNames, QString(), earlierReadable && !earlierEmpty ? earlier : QString());
    if (earlierNewer)
      fileChoice_ = QStringLiteral(
                        "The last release's '%1' is empty: the settings are read from '%2', and '%1' is "
                        "left as it is.")
                        .arg(earlier, own);
    else if (datedAfter)
      fileChoice_ =
          fellBack ? QStringLiteral(
                         "The last release's '%1' is dated after '%2', but its text is the one read before: the "
                         "settings are read from '%2', which cannot be read whole; those it does not give are read "
                         "from '%1', which is left as it is.")
                         .arg(earlier, own)
                   : QStringLiteral(
                         "The last release's '%1' is dated after '%2', but its text is the one read before: the "
                         "settings are read from '%2', and '%1' is left as it is.")
                         .arg(earlier, own);
    else
      fileChoice_ =
          fellBack ? QStringLiteral(
                         "The settings file changed last is '%1', which cannot be read whole: the settings it "
                         "does not give are read from the last release's '%2', which is older and left as it is.")
                         .arg(own, earlier)
                   : QStringLiteral(
                         "The settings file changed last is '%1'; the last release's '%2' is older and left as it "
                         "is.")
                         .arg(own, earlier);
    // An empty file read is not recorded: the text read before it, put
    // back, is no change the user made there.
    if (earlierReadable && !earlierEmpty) Record(DigestOf(earlierText));
    return;
  }

  // The last release's file was changed since it was last read, or changed
  // last, or is the only one.
  const QString newer = NewerOne(earlier, byText);
  if (const QString why = NotReadable(earlier); !why.isEmpty()) {
    if (ownIsFile) fileChoice_ = QStringLiteral("%1; '%2' is left as it is.").arg(newer, own);
    if (!ownReadable) {
      StartFromDefaults(earlier, why);
      return;
    }
    // Its settings may be newer than the program's file: writing that file
    // would leave them older, never to be taken once it can be read.
    Open(own, settingNames,
         Unwritable(own, QStringLiteral("the last release's '%1', changed after it, cannot be read").arg(earlier)));
    readFailure_ = AndThen(CannotBeRead(earlier, why, Others(own)), readFailure_);
    return;
  }
  if (!Readable(WithoutEditorMarks(earlierText)) && (ownReadable || !Present(own))) {
    TakeReadablePart(earlier, earlierText, newer, own, settingNames);
    return;
  }
  QString kept;
  if (const QString left = TakeOver(earlier, earlierText, own, &kept); !left.isEmpty()) {
    fileChoice_ = ReadNotStored(newer, own, left);
    Open(earlier, settingNames, Unwritable(own, left));
    return;
  }
  fileChoice_ =
      kept.isEmpty()
          ? QStringLiteral("The settings are taken from the last release's '%1' and kept from now on in '%2'.")
                .arg(earlier, own)
          : QStringLiteral("%1: its settings are kept from now on in '%2', whose earlier settings are kept as '%3'.")
                .arg(newer, own, kept);
  Open(own, settingNames, QString());
  Record(DigestOf(earlierText));
}

void QtSettingsStore::TakeReadablePart(const QString& earlier, const QByteArray& earlierText, const QString& newer,
                                       const QString& own, const QStringList& settingNames) {
  const bool ownThere = Present(own);
  QString left = ownThere ? NotReplaceable(own) : QString();
  QString kept;
  // A damaged file of the program's is kept as damaged when it is opened.
  if (ownThere && left.isEmpty() && Readable(WithoutEditorMarks(BytesOf(own)))) left = KeepEarlier(own, &kept);
  Open(own, settingNames, left.isEmpty() ? QString() : Unwritable(own, left));
  CarryOver(earlier, settingNames, *settings_);
  readFailure_ = AndThen(LeftUnreadable(earlier, QString(), Others(ownThere ? own : QString())), readFailure_);
  if (!left.isEmpty()) {
    fileChoice_ = ReadNotStored(newer, own, left);
    return;
  }
  settings_->sync();
  Record(DigestOf(earlierText));
  // The program's file counts as changed last from now on, even when the
  // last release's gave nothing: else its box would come at every start.
  if (!ChangedAfter(own, earlier)) Rewrite(own, BytesOf(own));
  if (!ownThere) {
    fileChoice_ = QStringLiteral(
                      "The settings read from the last release's '%1', which is not readable whole, are "
                      "kept from now on in '%2'.")
                      .arg(earlier, own);
    return;
  }
  fileChoice_ = QStringLiteral(
                    "%1, which is not readable whole: the settings read from it are kept from now on in '%2', "
                    "where the others keep their values")
                    .arg(newer, own) +
                (kept.isEmpty() ? QStringLiteral(".")
                                : QStringLiteral("; the earlier settings of '%1' are kept as '%2'.").arg(own, kept));
}

QtSettingsStore::QtSettingsStore(const File& file, const QStringList& settingNames) {
  Open(file.name, settingNames, QString());
}

bool QtSettingsStore::Open(const QString& file, const QStringList& settingNames, const QString& unwritten,
                           const QString& older) {
  const QString name = LinkedFile(file);
  if (!Present(name)) {
    settings_ = std::make_unique<QSettings>(name, kFormat);
    return false;
  }
  if (const QString why = Unreadable(name); !why.isEmpty()) {
    readFailure_ = CannotBeRead(name, why, Others(older));
    Detach(QByteArray(), QString());
    CarryOver(older, settingNames, *settings_);
    return !older.isEmpty();
  }
  const bool readOnly = !unwritten.isEmpty() || ReadOnly(name);
  const QString unwritable = unwritten.isEmpty() ? Unwritable(name, QStringLiteral("it is read-only")) : unwritten;
  const QByteArray bytes = BytesOf(name);
  const QByteArray text = WithoutEditorMarks(bytes);
  if (Readable(text)) {
    // The file is put back without the marks when it may be written.
    if (readOnly || (text.size() != bytes.size() && !Rewrite(name, text).isEmpty())) {
      Detach(text, unwritable);
      return false;
    }
    settings_ = std::make_unique<QSettings>(name, kFormat);
    return false;
  }

  // What could be read goes into a file written afresh.
  if (readOnly) {
    readFailure_ =
        LeftUnreadable(name, ReadOnly(name) ? QStringLiteral(", and it is read-only") : QString(), Others(older));
    Detach(QByteArray(), unwritable);
    CarryOver(older, settingNames, *settings_);
    CarryOver(name, settingNames, *settings_);
    return !older.isEmpty();
  }
  const QString kept = FreeName(name + QStringLiteral(".damaged"));
  QFile damaged(name);
  if (!damaged.rename(kept)) {
    readFailure_ = QStringLiteral("The settings file '%1' is not readable whole, and it cannot be kept as '%2' (%3).")
                       .arg(name, kept, damaged.errorString());
    settings_ = std::make_unique<QSettings>(name, kFormat);
    return false;
  }
  readFailure_ =
      QStringLiteral(
          "The settings file '%1' is not readable whole. It is kept as '%2'; the settings that could not be "
          "read from it %3.")
          .arg(name, kept, Others(older));
  // The fresh file takes the mode of the one it replaces.
  QFile fresh(name);
  if (fresh.open(QIODevice::WriteOnly)) {
    fresh.close();
    fresh.setPermissions(QFile::permissions(kept));
  }
  settings_ = std::make_unique<QSettings>(name, kFormat);
  CarryOver(older, settingNames, *settings_);
  CarryOver(kept, settingNames, *settings_);
  return !older.isEmpty();
}

QtSettingsStore::~QtSettingsStore() = default;

void QtSettingsStore::Record(const QString& digest) {
  if (copy_ || settings_->value(kLastReleaseText).toString() == digest) return;
  settings_->setValue(kLastReleaseText, digest);
  settings_->sync();
}

void QtSettingsStore::StartFromDefaults(const QString& name, const QString& why) {
  readFailure_ = CannotBeRead(name, why, Others(QString()));
  Detach(QByteArray(), QString());
}

void QtSettingsStore::Detach(const QByteArray& text, const QString& unwritten) {
  copy_ = CopyOf(text);
  settings_ = std::make_unique<QSettings>(copy_->fileName(), kFormat);
  unwritten_ = unwritten;
}

bool QtSettingsStore::Exists(const QString& name) const { return settings_->contains(name); }

QVariant QtSettingsStore::Read(const QString& name) const { return settings_->value(name); }

void QtSettingsStore::Write(const QString& name, const QVariant& value) {
  settings_->setValue(name, value);
  written_ = true;
}

bool QtSettingsStore::Sync(QString* error) {
  if (copy_) {
    if (!written_ || unwritten_.isEmpty()) return true;
    if (error) *error = unwritten_;
    return false;
  }
  settings_->sync();
  switch (settings_->status()) {
    case QSettings::NoError:
      return true;
    case QSettings::AccessError:
      if (error) *error = QStringLiteral("The settings file '%1' cannot be written.").arg(settings_->fileName());
      return false;
    case QSettings::FormatError:
      if (error) *error = QStringLiteral("The settings file '%1' is not readable whole.").arg(settings_->fileName());
      return false;
  }
  return true;
}

QString QtSettingsStore::TakeReadFailure() { return std::exchange(readFailure_, QString()); }

QString QtSettingsStore::TakeFileChoice() { return std::exchange(fileChoice_, QString()); }

}  // namespace platform
