#include "platform/SettingsStore.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStorageInfo>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <algorithm>
#include <utility>

#include "TextFile.h"
#include "platform/WholeFile.h"

namespace platform {

namespace {

// The file's syntax. On Linux the native format keeps the same syntax, in a
// ".conf" file; only its place is taken from the native format.
constexpr auto kFormat = QSettings::IniFormat;
const QString kOrganisation = QStringLiteral("OSKO-C");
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

// A private copy of a text that could not be made whole (a full temporary
// folder): what QSettings would read from it is not the text.
struct NoCopy {
  QString why;
};

// The settings a text holds, as QSettings reads them from a private file of
// their own: never from a file of the user's, whose reading QSettings keeps
// by name and may give again after the file was replaced.
struct ParsedText {
  std::unique_ptr<QTemporaryFile> file;
  std::unique_ptr<QSettings> settings;  // after file: gone before it
};

ParsedText Parse(const QByteArray& text) {
  ParsedText parsed{std::make_unique<QTemporaryFile>(), nullptr};
  QTemporaryFile& copy = *parsed.file;
  if (!copy.open())
    throw NoCopy{QStringLiteral("no copy of the settings can be made in the temporary folder (%1)")
                     .arg(copy.errorString())};
  if (const QString why = WriteAll(copy.handle(), text); !why.isEmpty())
    throw NoCopy{QStringLiteral("no copy of the settings can be made in the temporary folder (%1)").arg(why)};
  copy.close();
  if (BytesOf(copy.fileName()) != text)
    throw NoCopy{QStringLiteral("no copy of the settings can be made whole in the temporary folder")};
  parsed.settings = std::make_unique<QSettings>(copy.fileName(), kFormat);
  return parsed;
}

// Whether the text holds settings QSettings reads whole. It reads bytes that
// are no UTF-8 (an 8-bit name typed in another editor) as replacement
// characters without a word, and would write them back so.
bool Readable(const QByteArray& text) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString decoded = utf8(text);  // decodes when made a QString
  if (utf8.hasError()) return false;
  const ParsedText parsed = Parse(text);
  // Sections are parsed at once, their lines only when first read.
  (void)parsed.settings->allKeys();
  return parsed.settings->status() == QSettings::NoError;
}

// A text typed by hand with a comma in it, unquoted, is read as a list: it
// stands for the text.
QVariant AsTyped(const QVariant& value) {
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QStringLiteral(", "));
  return value;
}

// Whether two values are the same setting: QSettings reads back as text
// what it wrote from a number, and a list for a text with a comma.
bool SameValue(const QVariant& a, const QVariant& b) {
  const QVariant x = AsTyped(a);
  const QVariant y = AsTyped(b);
  return x == y || x.toString() == y.toString();
}

// Whether the two hold the same settings, `but` aside.
bool SameSettings(const QSettings& held, const QSettings& meant, const QString& but) {
  QStringList keys = held.allKeys();
  QStringList meantKeys = meant.allKeys();
  keys.removeAll(but);
  meantKeys.removeAll(but);
  if (keys != meantKeys) return false;
  return std::all_of(keys.cbegin(), keys.cend(),
                     [&](const QString& key) { return SameValue(held.value(key), meant.value(key)); });
}

// Whether the text gives back every setting as `meant` holds it, and no other.
bool HoldsAll(const QByteArray& text, const QSettings& meant) {
  const ParsedText parsed = Parse(text);
  const QStringList keys = meant.allKeys();
  if (parsed.settings->allKeys() != keys) return false;
  return std::all_of(keys.cbegin(), keys.cend(),
                     [&](const QString& key) { return SameValue(parsed.settings->value(key), meant.value(key)); });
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
  return Parse(WithoutEditorMarks(BytesOf(own))).settings->value(kLastReleaseText).toString();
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

// Settings that could not be stored: the file named and why.
QString NotStored(const QString& name, const QString& why) {
  return QStringLiteral("The settings could not be stored in '%1': %2.").arg(name, why);
}

}  // namespace

QtSettingsStore::QtSettingsStore(const QString& versionString, const QStringList& settingNames, FileWriter writer)
    : writer_(writer ? std::move(writer) : FileWriter(&QtSettingsStore::ReplaceFile)) {
  try {
    StartFrom(versionString, settingNames);
  } catch (const NoCopy& failure) {
    // Named by the file that was read: the program's, or the last release's
    // where there is none.
    const QString own = LinkedFile(FileOfVersion(QSettings::NativeFormat, versionString));
    NothingCopied(Present(own) ? own : LinkedFile(FileOfVersion(QSettings::IniFormat, versionString)), own,
                  failure.why);
  }
}

void QtSettingsStore::StartFrom(const QString& versionString, const QStringList& settingNames) {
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
  // A file that gives none of the program's settings (empty, a section or
  // a note alone, others' settings), taken over, would undo every one.
  const QByteArray earlierSettings = WithoutEditorMarks(earlierText);
  const bool earlierBlank = earlierSettings.trimmed().isEmpty();
  const auto givesNone = [&settingNames](const QByteArray& text) {
    const QStringList keys = Parse(text).settings->allKeys();
    return std::none_of(keys.cbegin(), keys.cend(), [&](const QString& key) { return settingNames.contains(key); });
  };
  const bool earlierEmpty = ownReadable && earlierReadable &&
                            (earlierBlank || (Readable(earlierSettings) && givesNone(earlierSettings)));
  if (!earlierNewer || earlierEmpty) {
    // What the program's file cannot give, the older file still may.
    const bool fellBack = Open(own, settingNames, QString(), earlierReadable && !earlierEmpty ? earlier : QString());
    if (earlierNewer)
      fileChoice_ = (earlierBlank ? QStringLiteral(
                                        "The last release's '%1' is empty: the settings are read from '%2', and "
                                        "'%1' is left as it is.")
                                  : QStringLiteral(
                                        "The last release's '%1' holds no settings: the settings are read from "
                                        "'%2', and '%1' is left as it is."))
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
    // back, is no change the user made there. The text read is recorded
    // with the settings stored next: the file is not written at start for
    // it alone.
    if (earlierReadable && !earlierEmpty) Record(DigestOf(earlierText), false);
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
  Record(DigestOf(earlierText), true);
}

void QtSettingsStore::TakeReadablePart(const QString& earlier, const QByteArray& earlierText, const QString& newer,
                                       const QString& own, const QStringList& settingNames) {
  const bool ownThere = Present(own);
  QString left = ownThere ? NotReplaceable(own) : QString();
  QString kept;
  // A damaged file of the program's is kept as damaged when it is opened.
  QString notKept;
  if (ownThere && left.isEmpty() && Readable(WithoutEditorMarks(BytesOf(own)))) notKept = left = KeepEarlier(own, &kept);
  Open(own, settingNames, left.isEmpty() ? QString() : Unwritable(own, left));
  CarryOver(earlier, settingNames);
  readFailure_ = AndThen(LeftUnreadable(earlier, QString(), Others(ownThere ? own : QString())), readFailure_);
  if (!notKept.isEmpty()) SayIfNotStored(NotStored(own, notKept));
  if (!left.isEmpty()) {
    fileChoice_ = ReadNotStored(newer, own, left);
    return;
  }
  // Stored at once, with the text read recorded; where that cannot be, the
  // settings are read and nothing is kept.
  values_.insert(kLastReleaseText, DigestOf(earlierText));
  if (const QString why = Store(true); !why.isEmpty()) {
    if (!kept.isEmpty()) QFile::remove(kept);
    SayIfNotStored(NotStored(own, why));
    fileChoice_ = ReadNotStored(newer, own, why);
    KeepUnstored(Unwritable(own, why));
    return;
  }
  // The program's file counts as changed last from now on, even when the
  // last release's gave nothing: else its box would come at every start.
  if (!ChangedAfter(own, earlier)) {
    const std::optional<QByteArray> now = Contents(own);
    if (now)
      if (const QString why = Put(own, *now, now); !why.isEmpty()) SayIfNotStored(NotStored(own, why));
  }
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

QString QtSettingsStore::KeepEarlier(const QString& own, QString* kept) {
  *kept = FreeName(own + QStringLiteral(".older"));
  const std::optional<QByteArray> text = Contents(own);
  if (!text) return QStringLiteral("its settings cannot be read to be kept as '%1'").arg(*kept);
  if (const QString why = Put(*kept, *text, std::nullopt); !why.isEmpty())
    return QStringLiteral("its settings cannot be kept as '%1' (%2)").arg(*kept, why);
  QFile::setPermissions(*kept, QFile::permissions(own));
  SetTimes(*kept, TimesOf(own));
  return QString();
}

QString QtSettingsStore::TakeOver(const QString& earlier, const QByteArray& text, const QString& own, QString* kept) {
  if (!NotARegularFile(own).isEmpty()) {  // none yet
    if (const QString why = Put(own, text, std::nullopt); !why.isEmpty()) {
      SayIfNotStored(NotStored(own, why));
      return QStringLiteral("it cannot be made (%1)").arg(why);
    }
    QFile::setPermissions(own, QFile::permissions(earlier));
    return QString();
  }
  if (QString why = NotReplaceable(own); !why.isEmpty()) return why;
  if (QString why = KeepEarlier(own, kept); !why.isEmpty()) {
    SayIfNotStored(NotStored(own, why));
    return why;
  }
  if (const QString why = Put(own, text, Contents(own)); !why.isEmpty()) {
    QFile::remove(*kept);
    SayIfNotStored(NotStored(own, why));
    return QStringLiteral("it cannot be replaced (%1)").arg(why);
  }
  return QString();
}

QtSettingsStore::QtSettingsStore(const File& file, const QStringList& settingNames, FileWriter writer)
    : writer_(writer ? std::move(writer) : FileWriter(&QtSettingsStore::ReplaceFile)) {
  try {
    Open(file.name, settingNames, QString());
  } catch (const NoCopy& failure) {
    NothingCopied(LinkedFile(file.name), LinkedFile(file.name), failure.why);
  }
}

bool QtSettingsStore::Open(const QString& file, const QStringList& settingNames, const QString& unwritten,
                           const QString& older) {
  const QString name = LinkedFile(file);
  if (!Present(name)) {
    Load(QByteArray(), name, std::nullopt);
    return false;
  }
  if (const QString why = Unreadable(name); !why.isEmpty()) {
    readFailure_ = CannotBeRead(name, why, Others(older));
    Detach(QByteArray(), QString());
    CarryOver(older, settingNames);
    return !older.isEmpty();
  }
  const bool readOnly = !unwritten.isEmpty() || ReadOnly(name);
  const QString unwritable = unwritten.isEmpty() ? Unwritable(name, QStringLiteral("it is read-only")) : unwritten;
  const QByteArray bytes = BytesOf(name);
  const QByteArray text = WithoutEditorMarks(bytes);
  if (Readable(text)) {
    // An editor's marks are read past: the file is written without them
    // only when a setting is stored, never just for them.
    if (readOnly)
      Detach(text, unwritable);
    else
      Load(text, name, bytes);
    return false;
  }

  // What could be read goes into a file written afresh.
  if (readOnly) {
    readFailure_ =
        LeftUnreadable(name, ReadOnly(name) ? QStringLiteral(", and it is read-only") : QString(), Others(older));
    Detach(QByteArray(), unwritable);
    CarryOver(older, settingNames);
    CarryOver(name, settingNames);
    return !older.isEmpty();
  }
  const QString kept = FreeName(name + QStringLiteral(".damaged"));
  QFile damaged(name);
  if (!damaged.rename(kept)) {
    // Written over, the damaged text would be gone: what it gives is read,
    // and nothing is stored there.
    const QString why = QStringLiteral("it cannot be kept as '%1' (%2)").arg(kept, damaged.errorString());
    readFailure_ = QStringLiteral("The settings file '%1' is not readable whole, and %2.").arg(name, why);
    Detach(QByteArray(), Unwritable(name, why));
    CarryOver(older, settingNames);
    CarryOver(name, settingNames);
    return !older.isEmpty();
  }
  // What could be read is written afresh in its place at once, with its
  // mode; where it cannot be, the damaged file is put back as it was.
  Load(QByteArray(), name, std::nullopt);
  CarryOver(older, settingNames);
  CarryOver(kept, settingNames);
  if (const QString why = Store(true); !why.isEmpty()) {
    QFile::rename(kept, name);
    readFailure_ = AndThen(LeftUnreadable(name, QString(), Others(older)), NotStored(name, why));
    KeepUnstored(Unwritable(name, QStringLiteral("its settings could not be stored")));
    return !older.isEmpty();
  }
  QFile::setPermissions(name, QFile::permissions(kept));
  readFailure_ =
      QStringLiteral(
          "The settings file '%1' is not readable whole. It is kept as '%2'; the settings that could not be "
          "read from it %3.")
          .arg(name, kept, Others(older));
  return !older.isEmpty();
}

QtSettingsStore::~QtSettingsStore() = default;

void QtSettingsStore::Record(const QString& digest, bool now) {
  if (file_.isEmpty() || Read(kLastReleaseText).toString() == digest) return;
  values_.insert(kLastReleaseText, digest);
  if (now) StoreOrSay(true);
}

void QtSettingsStore::NothingCopied(const QString& read, const QString& own, const QString& why) {
  StartFromDefaults(read, why);
  // What the user sets in this session is lost: said again when stored.
  unwritten_ = NotStored(own, why);
}

void QtSettingsStore::StartFromDefaults(const QString& name, const QString& why) {
  readFailure_ = CannotBeRead(name, why, Others(QString()));
  file_.clear();
  stored_.reset();
  values_.clear();
  text_.clear();
  settings_.reset();
  copy_.reset();
  unwritten_.clear();
}

void QtSettingsStore::Load(const QByteArray& text, const QString& file, const std::optional<QByteArray>& stored) {
  settings_.reset();
  copy_.reset();
  if (!text.isEmpty()) {
    ParsedText parsed = Parse(text);
    copy_ = std::move(parsed.file);
    settings_ = std::move(parsed.settings);
  }
  text_ = text;
  values_.clear();
  file_ = file;
  stored_ = stored;
  unwritten_.clear();
}

void QtSettingsStore::Detach(const QByteArray& text, const QString& unwritten) {
  Load(text, QString(), std::nullopt);
  unwritten_ = unwritten;
}

void QtSettingsStore::CarryOver(const QString& from, const QStringList& settingNames) {
  if (from.isEmpty()) return;
  const ParsedText old = Parse(BytesOf(from));
  for (const QString& key : old.settings->allKeys()) {
    const QVariant value = AsTyped(old.settings->value(key));
    if (settingNames.contains(key) && ReadableValue(value)) values_.insert(key, value);
  }
}

QString QtSettingsStore::Store(bool always) {
  if ((values_.isEmpty() && !always) || file_.isEmpty()) return QString();
  try {
    const std::optional<QByteArray> now = Contents(file_);
    const QByteArray nowText = now ? WithoutEditorMarks(*now) : QByteArray();
    const bool nowReadable = now && Readable(nowText);
    // Another program's change since the file was read is kept, as
    // QSettings keeps it.
    const QByteArray base = nowReadable && now != stored_ ? nowText : text_;
    const ParsedText meant = Parse(base);
    for (auto value = values_.cbegin(); value != values_.cend(); ++value)
      meant.settings->setValue(value.key(), value.value());
    meant.settings->sync();
    const QByteArray text = BytesOf(meant.file->fileName());
    if (meant.settings->status() != QSettings::NoError || !HoldsAll(text, *meant.settings))
      return QStringLiteral("their text cannot be made whole in the temporary folder (%1 bytes free there)")
          .arg(QStorageInfo(QDir::tempPath()).bytesAvailable());
    // Settings the file holds already are not written again: its marks,
    // line ends, order and notes stay. The last release's text read is
    // recorded with a setting that changed, never for itself alone.
    if (!always && nowReadable) {
      const ParsedText held = Parse(nowText);
      if (SameSettings(*held.settings, *meant.settings, kLastReleaseText)) {
        QVariantMap pending;
        if (!SameValue(held.settings->value(kLastReleaseText), meant.settings->value(kLastReleaseText)))
          pending.insert(kLastReleaseText, meant.settings->value(kLastReleaseText));
        Load(nowText, QString(file_), now);
        values_ = pending;
        return QString();
      }
    }
    const std::optional<QByteArray> stored = !now || nowText != text ? text : now;
    if (stored != now)
      if (QString why = Put(file_, text, now); !why.isEmpty()) return why;
    Load(text, QString(file_), stored);
  } catch (const NoCopy& failure) {
    return failure.why;
  }
  return QString();
}

void QtSettingsStore::StoreOrSay(bool always) {
  if (const QString why = Store(always); !why.isEmpty()) SayIfNotStored(NotStored(file_, why));
}

void QtSettingsStore::KeepUnstored(const QString& unwritten) {
  const QVariantMap carried = values_;
  Detach(QByteArray(text_), unwritten);
  values_ = carried;
}

QString QtSettingsStore::Put(const QString& name, const QByteArray& text, const std::optional<QByteArray>& earlier) {
  // The earlier text goes back with its date, which decides which file is
  // read at the next start.
  const std::optional<FileTimes> times = TimesOf(name);
  QString why;
  if (!writer_(name, text, &why)) return why.isEmpty() ? QStringLiteral("it cannot be written") : why;
  const std::optional<QByteArray> back = Contents(name);
  if (back == text) return QString();
  // The writer said it wrote what the file does not hold.
  QString fault = !back                         ? QStringLiteral("the file written cannot be read back")
                  : back->size() < text.size() ? QStringLiteral("the file read back holds %1 of the %2 bytes written")
                                                     .arg(back->size())
                                                     .arg(text.size())
                                               : QStringLiteral("the file read back is not the text written");
  if (!earlier) {
    QFile::remove(name);
    return fault;
  }
  QString again;
  if (writer_(name, *earlier, &again) && Contents(name) == earlier) {
    SetTimes(name, times);
    return fault + QStringLiteral("; its earlier text is put back");
  }
  return fault + QStringLiteral("; its earlier text cannot be put back (%1)")
                     .arg(again.isEmpty() ? QStringLiteral("the file read back is not that text") : again);
}

void QtSettingsStore::SayIfNotStored(const QString& why) {
  if (!why.isEmpty()) readFailure_ = readFailure_.isEmpty() ? why : AndThen(readFailure_, why);
}

bool QtSettingsStore::ReplaceFile(const QString& name, const QByteArray& text, QString* why) {
  // The folder is made for a first file, as QSettings makes it.
  if (!Present(name)) QDir().mkpath(QFileInfo(name).absolutePath());
  return ReplaceWhole(name, text, QStringLiteral("its text"), why);
}

bool QtSettingsStore::Exists(const QString& name) const {
  return values_.contains(name) || (settings_ && settings_->contains(name));
}

QVariant QtSettingsStore::Read(const QString& name) const {
  if (values_.contains(name)) return values_.value(name);
  return AsTyped(settings_ ? settings_->value(name) : QVariant());
}

void QtSettingsStore::Write(const QString& name, const QVariant& value) {
  values_.insert(name, value);
  written_ = true;
}

bool QtSettingsStore::Sync(QString* error) {
  if (file_.isEmpty()) {
    if (!written_ || unwritten_.isEmpty()) return true;
    if (error) *error = unwritten_;
    return false;
  }
  const QString why = Store();
  if (why.isEmpty()) return true;
  if (error) *error = NotStored(file_, why);
  return false;
}

QString QtSettingsStore::TakeReadFailure() { return std::exchange(readFailure_, QString()); }

QString QtSettingsStore::TakeFileChoice() { return std::exchange(fileChoice_, QString()); }

}  // namespace platform
