#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <new>
#include <stdexcept>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <ctime>

#include "EqnException.h"
#include "ObsException.h"
#include "TextFile.h"
#include "app/Workspace.h"
#include "dialogs/Options.h"
#include "platform/Application.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/Printer.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "support/AsAnotherUser.h"
#include "support/FileSizeLimit.h"
#include "support/FormsTest.h"

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::services;

namespace {

TEST(MessagesTest, FakeRecordsEveryBoxAndAnswersQuestionsFromItsQueue) {
  auto& fake = formstest::Fakes().messages;
  fake.Answer(MsgAnswer::No);
  fake.Answer(MsgAnswer::Yes);
  EXPECT_EQ(services().messages->Show("Unsaved Parameters", "Save?", MsgIcon::Warning, MsgButtons::YesNoCancel),
            MsgAnswer::No);
  // A lone OK takes no answer from the queue.
  EXPECT_EQ(services().messages->Show("Calibration Run", "Done", MsgIcon::Information, MsgButtons::Ok),
            MsgAnswer::Ok);
  EXPECT_EQ(services().messages->Show("Stop Model Run", "Stop?", MsgIcon::None, MsgButtons::YesNo), MsgAnswer::Yes);
  ASSERT_EQ(fake.shown.size(), 3u);
  EXPECT_EQ(fake.shown[0].caption, QStringLiteral("Unsaved Parameters"));
  EXPECT_EQ(fake.shown[0].icon, MsgIcon::Warning);
  EXPECT_EQ(fake.shown[0].buttons, MsgButtons::YesNoCancel);
  EXPECT_EQ(fake.shown[2].icon, MsgIcon::None);
  EXPECT_TRUE(fake.unexpected.isEmpty());
}

TEST(MessagesTest, UnscriptedQuestionFailsTheTestAndIsCancelled) {
  MsgAnswer answer = MsgAnswer::Yes;
  EXPECT_NONFATAL_FAILURE(answer = services().messages->Show("Exit", "Really?", MsgIcon::Warning, MsgButtons::YesNo),
                          "unscripted question");
  EXPECT_EQ(answer, MsgAnswer::Cancel);
  // Recorded as well, so the test main could report it a second way.
  EXPECT_EQ(formstest::Fakes().Unexpected().size(), 1);
  formstest::Fakes().messages.unexpected.clear();
}

TEST(MessagesTest, ErrorAndPlainBoxes) {
  platform::ShowError("Not a number");
  platform::ShowPlain("Registry error");
  const auto& shown = formstest::Fakes().messages.shown;
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].caption, QStringLiteral("Zudidered OSKO-C 1.0"));
  EXPECT_EQ(shown[0].icon, MsgIcon::Error);
  EXPECT_EQ(shown[0].buttons, MsgButtons::Ok);
  EXPECT_EQ(shown[1].caption, QString());
  EXPECT_EQ(shown[1].icon, MsgIcon::None);
}

TEST(MessagesTest, LineBreaksOfEveryKindBecomeNewLines) {
  EXPECT_EQ(platform::NormaliseLineBreaks("a\r\nb\rc\nd"), QStringLiteral("a\nb\nc\nd"));
}

TEST(MessagesTest, LongTokensAndLongListsAreCappedForEveryCaller) {
  using platform::Messages;
  const QString ellipsis(QChar(0x2026));
  const QString token80(80, 'x');
  const QString token81 = token80 + "y";
  const QString deepFolder = "/home/hydro/projects/" + QString(120, 'd');
  const QString emoji = QString::fromUtf8("\xF0\x9F\x8C\x8A");  // two UTF-16 units
  QStringList hundred;
  for (int i = 1; i <= 100; ++i) hundred << QString("line %1").arg(i);
  QStringList thirty = hundred.mid(0, Messages::kMaxLines);
  QStringList wordy;  // lines of 300 characters
  for (int i = 0; i < 40; ++i) wordy << QString("ab ").repeated(100);
  const struct {
    const char* what;
    QString text;
    QString shown;
  } cases[] = {
      {"a token of 80 characters stays whole", "bad " + token80, "bad " + token80},
      {"a longer one keeps its start and its end", "line 3: \"" + token81 + "\" is no number",
       "line 3: \"" + QString(37, 'x') + ellipsis + QString(38, 'x') + "y\" is no number"},
      {"a deep path keeps its file name", deepFolder + "/catchment.par: the file does not exist",
       "/home/hydro/projects/" + QString(17, 'd') + ellipsis + QString(25, 'd') +
           "/catchment.par: the file does not exist"},
      {"every long token is cut", token81 + "\r\n" + token81,
       QString(38, 'x') + ellipsis + QString(39, 'x') + "y\r\n" + QString(38, 'x') + ellipsis + QString(39, 'x') +
           "y"},
      {"no cut halves a character", "a" + emoji.repeated(50) + "b",
       "a" + emoji.repeated(18) + ellipsis + emoji.repeated(19) + "b"},
      {"a screenful of lines stays", thirty.join("\r\n"), thirty.join("\r\n")},
      {"more lines end in a count", hundred.join("\r\n"), thirty.join("\n") + "\n" + ellipsis + " and 70 more"},
      {"a screenful of long lines is cut, the count kept", wordy.join("\r\n"),
       wordy.mid(0, Messages::kMaxLines).join("\n").left(Messages::kMaxText) + ellipsis + "\n" + ellipsis +
           " and 10 more"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Messages::CapText(c.text), c.shown);
  }
  // Through the service, as every caller reaches it: a line of 32 MB arrives
  // capped, whether one token or many short words.
  const QString words = QString("ab ").repeated((32 << 20) / 3);
  const struct {
    const char* what;
    QString text;
    QString shown;
  } huge[] = {
      {"one token", "file.sts, line 1: " + QString(32 << 20, 'z'),
       "file.sts, line 1: " + QString(38, 'z') + ellipsis + QString(40, 'z')},
      {"short words", "file.sts, line 1: " + words,
       ("file.sts, line 1: " + words).left(Messages::kMaxText) + ellipsis},
  };
  for (const auto& c : huge) {
    SCOPED_TRACE(c.what);
    formstest::Fakes().messages.shown.clear();
    platform::ShowError(c.text);
    ASSERT_EQ(formstest::Fakes().messages.shown.size(), 1u);
    EXPECT_EQ(formstest::Fakes().messages.shown[0].text, c.shown);
  }
}

// A letter is one UTF-16 unit ("ä", "水"), two (an emoji) or more (a
// letter and its accent, a flag of two regional indicators). The cuts of a
// long token and of a long text parted a letter from its accent and halved
// a flag.
TEST(MessagesTest, CutsFallBetweenLetters) {
  using platform::Messages;
  const QString cut(QChar(0x2026));
  const QString ae = QString::fromUtf8("\xC3\xA4");                             // two bytes in UTF-8
  const QString water = QString::fromUtf8("\xE6\xB0\xB4");                      // three
  const QString wave = QString::fromUtf8("\xF0\x9F\x8C\x8A");                   // four
  const QString accented = QString::fromUtf8("a\xCC\x88");                      // "a" and a combining diaeresis
  const QString flag = QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA");   // DE
  const QString thumb = QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");  // with a skin tone
  const auto words = [](const QString& letter, const QString& lead) { return lead + (letter + " ").repeated(1600); };
  const struct {
    const char* what;
    QString text;
    QString shown;
  } cases[] = {
      // A token of kMaxToken units stays whole; one more is cut to kTokenStart,
      // "…" and kTokenEnd, less what would part a letter.
      {"80 two-byte letters", ae.repeated(80), ae.repeated(80)},
      {"81 two-byte letters", ae.repeated(81), ae.repeated(38) + cut + ae.repeated(40)},
      {"81 three-byte letters", water.repeated(81), water.repeated(38) + cut + water.repeated(40)},
      {"40 four-byte letters", wave.repeated(40), wave.repeated(40)},
      {"41 four-byte letters", wave.repeated(41), wave.repeated(19) + cut + wave.repeated(20)},
      {"four bytes across both cuts", "x" + wave.repeated(40) + "y",
       "x" + wave.repeated(18) + cut + wave.repeated(19) + "y"},
      {"an accent at the start's cut", "x" + accented.repeated(41),
       "x" + accented.repeated(18) + cut + accented.repeated(20)},
      {"an accent at the end's cut", accented.repeated(41) + "y",
       accented.repeated(19) + cut + accented.repeated(19) + "y"},
      {"flags at both cuts", flag.repeated(21) + "yy", flag.repeated(9) + cut + flag.repeated(9) + "yy"},
      {"a skin tone at both cuts", thumb.repeated(21) + "yy", thumb.repeated(9) + cut + thumb.repeated(9) + "yy"},
      // Short words past kMaxText units: the text is cut on a letter's start.
      {"two-byte letters at the text's cap", words(ae, ""), words(ae, "").left(Messages::kMaxText) + cut},
      {"three-byte letters at the text's cap", words(water, "x"), words(water, "x").left(Messages::kMaxText) + cut},
      {"four bytes across the text's cap", words(wave, "xy"), words(wave, "xy").left(Messages::kMaxText - 1) + cut},
      {"an accent across the text's cap", words(accented, "xy"),
       words(accented, "xy").left(Messages::kMaxText - 1) + cut},
      {"a flag across the text's cap", words(flag, "xy"), words(flag, "xy").left(Messages::kMaxText - 3) + cut},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Messages::CapText(c.text), c.shown);
  }
}

// An engine's text came through as UTF-8 when all of it was, and as 8-bit
// file text otherwise: a folder spelled in UTF-8 was garbled beside a quoted
// Windows-1252 letter or half a UTF-8 one.
TEST(MessagesTest, MessageTextReadsUtf8LettersAsUtf8AndOtherBytesAsWindows1252) {
  const struct {
    const char* what;
    std::string bytes;
    QString shown;
  } cases[] = {
      {"a UTF-8 folder and a Windows-1252 quote", "/J\xC3\xBCrgen Daten/a.ssf, line 9: \"M\xFCnd\" is no number",
       QStringLiteral("/J\u00fcrgen Daten/a.ssf, line 9: \"M\u00fcnd\" is no number")},
      {"all UTF-8", "J\xC3\xBCrgen \xE6\xB0\xB4 \xF0\x9F\x8C\x8A", QStringLiteral("J\u00fcrgen \u6c34 \U0001F30A")},
      {"Windows-1252's own letters", "\x80 \x93x\x94 \x9F", QStringLiteral("\u20ac \u201cx\u201d \u0178")},
      {"half a UTF-8 letter after a whole one", "J\xC3\xBCrgen/\"ab\xC3...\"",
       QStringLiteral("J\u00fcrgen/\"ab\u00c3...\"")},
      {"no well-formed UTF-8", "\xC0\xAF\xED\xA0\x80", QStringLiteral("\u00c0\u00af\u00ed\u00a0\u20ac")},
      {"nothing", "", QString()},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::MessageText(c.bytes), c.shown) << c.what;
}

TEST(FileDialogsTest, FakeAnswersFromItsQueueAndKeepsTheRequests) {
  auto& fake = formstest::Fakes().fileDialogs;
  fake.Choose({"/tmp/a.par", "/tmp/b.par"}, 2);
  fake.Cancel();
  platform::FileDialogRequest request;
  request.title = "Open";
  request.filters = platform::FiltersFromPairs("Parameter files|*.par|All files|*.*");
  request.filterIndex = 2;
  request.multiple = true;
  const auto first = services().fileDialogs->Open(request);
  EXPECT_TRUE(first.accepted);
  EXPECT_EQ(first.files, QStringList({"/tmp/a.par", "/tmp/b.par"}));
  EXPECT_EQ(first.filterIndex, 2);
  EXPECT_FALSE(services().fileDialogs->Save(request).accepted);
  ASSERT_EQ(fake.opened.size(), 1u);
  EXPECT_EQ(fake.opened[0].filters, QStringList({"Parameter files (*.par)", "All files (*)"}));
  EXPECT_EQ(fake.saved.size(), 1u);

  EXPECT_NONFATAL_FAILURE(services().fileDialogs->Open(request), "unscripted open dialog");
  fake.unexpected.clear();
}

TEST(FileDialogsTest, FiltersFromPairs) {
  EXPECT_EQ(platform::FiltersFromPairs("Data|*.dat;*.txt|Odd"), QStringList({"Data (*.dat *.txt)"}));
  EXPECT_TRUE(platform::FiltersFromPairs("").isEmpty());
}

TEST(MessagesTest, ALineForACaptionKeepsItsStartAndNeverHalvesACharacter) {
  using platform::Messages;
  const QString ellipsis(QChar(0x2026));
  const QString emoji = QString::fromUtf8("\xF0\x9F\x8C\x8A");  // two UTF-16 units
  const struct {
    const char* what;
    QString text;
    QString shown;
  } cases[] = {
      {"a short text stays", "Allt Mor example catchment", "Allt Mor example catchment"},
      {"80 characters stay", QString(80, 'd'), QString(80, 'd')},
      {"a longer text keeps its first 80", QString("Allt Mor ").repeated(1000),
       QString("Allt Mor ").repeated(9).left(80) + ellipsis},
      {"no cut halves a character", QString(79, 'd') + emoji + "d", QString(79, 'd') + ellipsis},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Messages::CapLine(c.text), c.shown);
  }
}

TEST(SettingsStoreTest, ValuesSurviveANewStoreOnTheSameVersion) {
  const QString version = QStringLiteral("test-round-trip");
  {
    platform::QtSettingsStore store(version, TOptionsForm::StoredSettingNames());
    EXPECT_FALSE(store.Exists("LogFilename"));
    EXPECT_FALSE(store.Read("LogFilename").isValid());
    store.Write("LogFilename", QStringLiteral("/home/user/osko.log"));
    store.Write("ChartWidth", 3);
    QString error;
    EXPECT_TRUE(store.Sync(&error)) << error.toStdString();
  }
  platform::QtSettingsStore again(version, TOptionsForm::StoredSettingNames());
  EXPECT_TRUE(again.Exists("LogFilename"));
  EXPECT_EQ(again.Read("LogFilename").toString(), QStringLiteral("/home/user/osko.log"));
  EXPECT_EQ(again.Read("ChartWidth").toInt(), 3);
  // Another version has a key of its own.
  EXPECT_FALSE(platform::QtSettingsStore("other-version", TOptionsForm::StoredSettingNames()).Exists("LogFilename"));
  QSettings("OSKO-C", version).clear();
}

// The store on its own: a good file is left as it was; a damaged one is kept
// under a name no earlier copy has, said once, and a text that was no UTF-8
// (which QSettings reads with replacement characters) is not carried over.
TEST(SettingsStoreTest, AGoodFileIsLeftAloneAndADamagedOneKeptBesideEarlierCopies) {
  using Store = platform::QtSettingsStore;
  QTemporaryDir folder;
  const QString file = folder.filePath("settings.conf");
  const auto write = [](const QString& name, const QByteArray& bytes) {
    QFile out(name);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
  };
  const auto bytesOf = [](const QString& name) {
    QFile in(name);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
  };

  // A text typed by hand with a comma, unquoted, reads as the text typed.
  const QByteArray good = "[General]\nFooterText=Allt Mor, 2026\nLeftMargin=12\nLogFilename=/home/user/osko.log\n";
  write(file, good);
  {
    Store store(Store::File{file}, TOptionsForm::StoredSettingNames());
    EXPECT_EQ(store.TakeReadFailure(), QString());
    EXPECT_EQ(store.Read("LogFilename").toString(), "/home/user/osko.log");
    EXPECT_EQ(store.Read("FooterText").toString(), "Allt Mor, 2026");
  }
  EXPECT_EQ(bytesOf(file), good);
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"settings.conf"});

  const QByteArray eightBit = "[General]\nLeftMargin=12\nLogFilename=/home/J\xFCrgen/osko.log\n";
  write(file, eightBit);
  write(file + ".damaged", "an earlier copy");
  {
    Store store(Store::File{file}, TOptionsForm::StoredSettingNames());
    const QString failure = store.TakeReadFailure();
    EXPECT_TRUE(failure.contains("'" + file + "' is not readable whole")) << failure.toStdString();
    EXPECT_TRUE(failure.contains("'" + file + ".damaged.2'")) << failure.toStdString();
    EXPECT_EQ(store.TakeReadFailure(), QString());
    EXPECT_EQ(store.Read("LeftMargin").toString(), "12");
    EXPECT_FALSE(store.Exists("LogFilename"));
  }
  EXPECT_EQ(bytesOf(file + ".damaged"), "an earlier copy");
  EXPECT_EQ(bytesOf(file + ".damaged.2"), eightBit);
}

QByteArray BytesOf(const QString& name) {
  QFile in(name);
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

void WriteBytes(const QString& name, const QByteArray& bytes) {
  QFile out(name);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << name.toStdString();
  ASSERT_EQ(out.write(bytes), bytes.size());
}

// The permission bits of the file itself, not of a link to it.
int ModeOf(const QString& name) {
  struct stat st {};
  return ::stat(QFile::encodeName(name).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// The user's settings kept in a folder of the test's own for one scope, in
// both formats QSettings places by itself.
class ScopedConfigFolder {
 public:
  ScopedConfigFolder() {
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
      // QSettings tells no folder but through a file it would place there.
      const QString sample = QSettings(format, QSettings::UserScope, "organisation", "application").fileName();
      saved_.push_back(QFileInfo(sample).dir().absolutePath().chopped(QStringLiteral("/organisation").size()));
      QSettings::setPath(format, QSettings::UserScope, folder_.path());
    }
  }
  ~ScopedConfigFolder() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, saved_[0]);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, saved_[1]);
  }
  QString FilePath(const QString& name) const { return folder_.filePath(name); }

 private:
  QTemporaryDir folder_;
  std::vector<QString> saved_;
};

// How a settings file stands before the program starts.
struct PlacedFile {
  // kUnreadable: a file of mode 000, opened as another user.
  enum Kind { kNone, kFile, kLink, kPipe, kUnreadable };
  Kind kind = kNone;
  QByteArray bytes{};
  int age = 0;  // minutes since it was last changed
  int mode = 0644;
};

// Puts the file at `path`; a link's file is at `elsewhere`.
void Place(const PlacedFile& placed, const QString& path, const QString& elsewhere) {
  const QString file = placed.kind == PlacedFile::kLink ? elsewhere : path;
  switch (placed.kind) {
    case PlacedFile::kNone:
      return;
    case PlacedFile::kPipe:
      ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
      break;
    case PlacedFile::kLink:
      ASSERT_TRUE(QFile::link(elsewhere, path));
      [[fallthrough]];
    default:
      WriteBytes(file, placed.bytes);
      ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), placed.mode), 0);
  }
  const timespec changed{::time(nullptr) - 60 * placed.age, 0};
  const timespec times[2] = {changed, changed};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// A disk with `free` bytes left, behind a writer that says it wrote a whole
// text where the disk took only what fitted, as Qt's save-file class does:
// a file may grow by what is free, and a shorter text frees room.
platform::QtSettingsStore::FileWriter FullDisk(qint64 free) {
  return [left = std::make_shared<qint64>(free)](const QString& name, const QByteArray& text, QString* why) {
    const qint64 room = *left + QFileInfo(name).size();
    const QByteArray taken = text.left(room);
    if (!platform::QtSettingsStore::ReplaceFile(name, taken, why)) return false;
    *left = room - taken.size();
    return true;
  };
}

// The program's file records the last release's text it read, as a digest
// in a section of its own, after the settings.
QByteArray RecordOf(const QByteArray& iniText) {
  if (iniText.isNull()) return {};
  return "\n[LastReleaseFile]\nTextDigest=" + QCryptographicHash::hash(iniText, QCryptographicHash::Sha256).toHex() +
         "\n";
}

// The last release kept the settings in "<version>.ini" instead of the
// "<version>.conf" every build before it wrote: a user who upgraded found
// every setting back at its default, and the earlier file unused beside it.
// With both there, the older was read; a file the user may not read gave the
// defaults without a word, and at exit was said to be read-only. A damaged
// newer ".ini" was put in the ".conf", which was then named as the damaged
// file and set aside: every setting the ".ini" lacked went back to its default.
// A damaged or unreadable ".conf" changed last gave defaults where the older
// ".ini" still held the user's settings. An ".ini" dated ahead (a clock set
// wrong once, a copy from another machine) was taken over at every start,
// undoing what the user had set and keeping one more ".older" each time.
TEST(SettingsStoreTest, TheProgramReadsTheFileChangedLastAndLosesNeitherFilesText) {
  using enum PlacedFile::Kind;
  const QString version = QString::fromStdString(Workspace::versionString);
  const QByteArray conf = "[General]\nLeftMargin=12\n";
  const QByteArray ini = "[General]\nLeftMargin=14\n";
  const QByteArray iniWithRight = "[General]\nLeftMargin=14\nRightMargin=14\n";
  const QByteArray damagedConf = "[General\nLeftMargin=12\n";
  const QByteArray damagedIni = "[General\r\nRightMargin=14\r\n";
  const QByteArray merged = "[General]\nLeftMargin=12\nRightMargin=14\nTopMargin=3\n";
  const char* const kConfChosen =
      "The settings file changed last is '%conf'; the last release's '%ini' is older and left as it is.";
  const char* const kIniTaken =
      "The settings file changed last is the last release's '%ini': its settings are kept from now on in '%conf', "
      "whose earlier settings are kept as '%conf.older'.";
  const char* const kConfPartRead =
      "The settings file changed last is '%conf', which cannot be read whole: the settings it does not give are "
      "read from the last release's '%ini', which is older and left as it is.";
  const char* const kConfReadOnly = "The settings file '%conf' cannot be written: it is read-only.";
  const char* const kDenied = "the file cannot be opened (Permission denied)";
  const char* const kIniDamaged =
      "The settings file '%ini' is not readable whole: it is left as it is. The settings that could not be read from "
      "it "
      "are read from '%conf'.";
  const char* const kIniPartTaken =
      "The settings file changed last is the last release's '%ini', which is not readable whole: the settings read "
      "from it are kept from now on in '%conf', where the others keep their values; the earlier settings of "
      "'%conf' are kept as '%conf.older'.";
  const char* const kIniReadNotStored =
      "The settings file changed last is the last release's '%ini': its settings are read and not stored, since "
      "'%conf' is left as it is: it is read-only.";
  const char* const kIniDatedAfter =
      "The last release's '%ini' is dated after '%conf', but its text is the one read before: the settings are "
      "read from '%conf', and '%ini' is left as it is.";
  const char* const kIniChangedTaken =
      "The settings file changed since it was last read is the last release's '%ini': its settings are kept from "
      "now on in '%conf', whose earlier settings are kept as '%conf.older.2'.";
  const char* const kIniEmpty =
      "The last release's '%ini' is empty: the settings are read from '%conf', and '%ini' is left as it is.";
  const char* const kIniNoSettings =
      "The last release's '%ini' holds no settings: the settings are read from '%conf', and '%ini' is left as it "
      "is.";
  // What a full disk gives: the file read back holds what fitted, the
  // program's file 24 bytes, and its earlier text is put back.
  const auto kShortWrite = [](qint64 meant, qint64 held = 24) {
    return QString("the file read back holds %1 of the %2 bytes written; its earlier text is put back")
        .arg(held)
        .arg(meant);
  };
  const auto kShortSave = [&](qint64 meant, qint64 held = 24) {
    return "The settings could not be stored in '%conf': " + kShortWrite(meant, held) + ".";
  };
  const char* const kIniNotReplaced =
      "The settings file changed last is the last release's '%ini': its settings are read and not stored, since "
      "'%conf' is left as it is: it cannot be replaced (%1).";
  const char* const kConfNotReplaced = "The settings file '%conf' cannot be written: it cannot be replaced (%1).";
  const QString kNotKept =
      "its settings cannot be kept as '%conf.older' (the file read back holds 0 of the 24 bytes written).";
  // The readable part of the damaged last release's file with the program's
  // settings, and the text read recorded.
  const qint64 kPartMeant = QByteArray("[General]\nLeftMargin=12\nRightMargin=14\n" + RecordOf(damagedIni)).size();
  const char* const kIniPartNotStored =
      "The settings file changed last is the last release's '%ini': its settings are read and not stored, since "
      "'%conf' is left as it is: %1.";
  constexpr int kYear = 365 * 24 * 60;  // minutes
  const QStringList kTakenOnce = {"conf", "conf.older", "ini"};
  const QStringList kTakenTwice = {"conf", "conf.older", "conf.older.2", "ini"};
  const auto cannotBeRead = [&](const char* file) {
    return QString(
               "The settings file '%1' cannot be read: %2. The settings start from their defaults and are not "
               "stored.")
        .arg(file, kDenied);
  };
  // A start after the next, once the last release's file was placed anew
  // (or left as it was); it sets TopMargin 5 and stores it.
  struct LaterStart {
    const char* what;
    PlacedFile ini{};                                  // kNone: left as it was
    bool asAnother = false;                            // the user is not the one who may read the ".ini"
    QString leftMargin{}, rightMargin{}, topMargin{};  // as read
    QString choice{};                                  // said in the log
    QByteArray confAfter{}, olderAgain{};              // after the sync; the second ".older" (null: none)
    QStringList files{};
  };
  struct Case {
    const char* what;
    PlacedFile conf{}, ini{};
    std::optional<qint64> diskFree{};     // for the first start and its sync; none: the disk has room
    QString leftMargin{}, rightMargin{};  // as read; null: not stored
    QString failure{};                    // said at start
    QString choice{};                     // said in the log
    QString unwritten{};                  // said by a sync after a write; empty: written
    QByteArray confAfter{}, older{};      // after the sync; null: no such file
    QByteArray recorded{};                // the last release's text the program's file records; null: none
    QStringList files{};                  // in the folder, the names shortened to their ends
    bool saidAgain = false;               // at the next start, the files being as they were
    bool idle = false;                    // no setting is changed
    QString choiceAgain{};                // said in the log at the next start; null: as below
    QString failureAgain{};               // said at the next start; null: as saidAgain says
    QStringList filesAgain{};             // in the folder after the next start; empty: as files
    std::vector<LaterStart> later{};
    // While this copy runs, before its save: another copy stores a setting
    // ("name=value"), or the user puts a text in the program's file.
    QString storedMeanwhile{};
    QByteArray placedMeanwhile{};  // null: none
  };
  std::vector<Case> cases = {
      {.what = "nothing stored yet", .confAfter = "[General]\nTopMargin=3\n", .files = {"conf"}},
      {.what = "the file every build but one wrote",
       .conf = {kFile, conf},
       .leftMargin = "12",
       .confAfter = conf + "TopMargin=3\n",
       .files = {"conf"}},
      // What another copy of the program, or the user in an editor, stored
      // since this copy read the file is kept at its save.
      {.what = "another copy stores a setting while this one runs",
       .conf = {kFile, conf},
       .leftMargin = "12",
       .confAfter = "[General]\nBottomMargin=30\nLeftMargin=12\nTopMargin=3\n",
       .files = {"conf"},
       .storedMeanwhile = "BottomMargin=30"},
      {.what = "the user puts a setting in the file in an editor while the program runs",
       .conf = {kFile, conf},
       .leftMargin = "12",
       .confAfter = "[General]\nBottomMargin=30\nLeftMargin=12\nTopMargin=3\n",
       .files = {"conf"},
       .placedMeanwhile = "\xEF\xBB\xBF; set by hand\r\n[General]\r\nLeftMargin=12\r\nBottomMargin=30\r\n"},
      {.what = "only the file of the last release",
       .ini = {kFile, ini},
       .leftMargin = "14",
       .choice = "The settings are taken from the last release's '%ini' and kept from now on in '%conf'.",
       .confAfter = ini + "TopMargin=3\n",
       .recorded = ini,
       .files = {"conf", "ini"}},
      {.what = "both, the program's changed last",
       .conf = {kFile, conf, 1},
       .ini = {kFile, ini, 2},
       .leftMargin = "12",
       .choice = kConfChosen,
       .confAfter = conf + "TopMargin=3\n",
       .recorded = ini,
       .files = {"conf", "ini"}},
      {.what = "both changed at one time",
       .conf = {kFile, conf, 1},
       .ini = {kFile, ini, 1},
       .leftMargin = "12",
       .choice = kConfChosen,
       .confAfter = conf + "TopMargin=3\n",
       .recorded = ini,
       .files = {"conf", "ini"}},
      {.what = "both, the last release's changed last",
       .conf = {kFile, conf, 2, 0640},
       .ini = {kFile, ini, 1},
       .leftMargin = "14",
       .choice = kIniTaken,
       .confAfter = ini + "TopMargin=3\n",
       .older = conf,
       .recorded = ini,
       .files = {"conf", "conf.older", "ini"}},
      {.what = "the program's a link, the last release's changed last",
       .conf = {kLink, conf, 2, 0640},
       .ini = {kFile, ini, 1},
       .leftMargin = "14",
       .choice = kIniTaken,
       .confAfter = ini + "TopMargin=3\n",
       .older = conf,
       .recorded = ini,
       .files = {"conf", "ini"}},
      {.what = "the program's read-only, the last release's changed last",
       .conf = {kFile, conf, 2, 0444},
       .ini = {kFile, ini, 1},
       .leftMargin = "14",
       .choice = kIniReadNotStored,
       .unwritten = kConfReadOnly,
       .confAfter = conf,
       .files = {"conf", "ini"},
       .saidAgain = true},
      {.what = "the program's read-only and changed last",
       .conf = {kFile, conf, 1, 0444},
       .ini = {kFile, ini, 2},
       .leftMargin = "12",
       .choice = kConfChosen,
       .unwritten = kConfReadOnly,
       .confAfter = conf,
       .files = {"conf", "ini"}},
      {.what = "the program's one the user may not read",
       .conf = {kUnreadable, conf, 0, 0},
       .failure = cannotBeRead("%conf"),
       .confAfter = conf,
       .files = {"conf"},
       .saidAgain = true},
      {.what = "the program's one the user may not read, changed last",
       .conf = {kUnreadable, conf, 1, 0},
       .ini = {kFile, ini, 2},
       .leftMargin = "14",
       .failure = QString("The settings file '%conf' cannot be read: %1. The settings are read from '%ini' and are "
                          "not stored.")
                      .arg(kDenied),
       .choice = kConfPartRead,
       .confAfter = conf,
       .files = {"conf", "ini"},
       .saidAgain = true},
      {.what = "the program's one the user may not read, the last release's changed last",
       .conf = {kUnreadable, conf, 2, 0},
       .ini = {kFile, ini, 1},
       .leftMargin = "14",
       .choice = QString("The settings file changed last is the last release's '%ini': its settings are read and "
                         "not stored, since '%conf' is left as it is: %1.")
                     .arg(kDenied),
       .unwritten = QString("The settings file '%conf' cannot be written: %1.").arg(kDenied),
       .confAfter = conf,
       .files = {"conf", "ini"},
       .saidAgain = true},
      {.what = "only the last release's, which the user may not read",
       .ini = {kUnreadable, ini, 0, 0},
       .failure = cannotBeRead("%ini"),
       .files = {"ini"},
       .saidAgain = true},
      {.what = "the last release's one the user may not read, changed last",
       .conf = {kFile, conf, 2},
       .ini = {kUnreadable, ini, 1, 0},
       .leftMargin = "12",
       .failure = QString("The settings file '%ini' cannot be read: %1. The settings are read from '%conf' and are "
                          "not stored.")
                      .arg(kDenied),
       .choice = "The settings file changed last is the last release's '%ini'; '%conf' is left as it is.",
       .unwritten = "The settings file '%conf' cannot be written: the last release's '%ini', changed after it, "
                    "cannot be read.",
       .confAfter = conf,
       .files = {"conf", "ini"},
       .saidAgain = true},
      {.what = "the program's a pipe, the last release's a file",
       .conf = {kPipe},
       .ini = {kFile, ini, 1},
       .failure = "The settings file '%conf' cannot be read: the path is a pipe, not a file. The settings start "
                  "from their defaults and are not stored.",
       .files = {"conf", "ini"},
       .saidAgain = true},
      {.what = "the last release's a pipe beside the program's file",
       .conf = {kFile, conf, 2},
       .ini = {kPipe, {}, 1},
       .leftMargin = "12",
       .confAfter = conf + "TopMargin=3\n",
       .files = {"conf", "ini"}},
      {.what = "the program's damaged and changed last",
       .conf = {kFile, damagedConf, 1},
       .ini = {kFile, iniWithRight, 2},
       .leftMargin = "12",
       .rightMargin = "14",
       .failure = "The settings file '%conf' is not readable whole. It is kept as '%conf.damaged'; the settings that "
                  "could not be read from it are read from '%ini'.",
       .choice = kConfPartRead,
       .confAfter = merged,
       .recorded = iniWithRight,
       .files = {"conf", "conf.damaged", "ini"}},
      {.what = "the program's damaged, read-only and changed last",
       .conf = {kFile, damagedConf, 1, 0444},
       .ini = {kFile, iniWithRight, 2},
       .leftMargin = "12",
       .rightMargin = "14",
       .failure = "The settings file '%conf' is not readable whole, and it is read-only: it is left as it is. The "
                  "settings that could not be read from it are read from '%ini'.",
       .choice = kConfPartRead,
       .unwritten = kConfReadOnly,
       .confAfter = damagedConf,
       .files = {"conf", "ini"},
       .saidAgain = true},
      {.what = "both damaged, the program's changed last",
       .conf = {kFile, damagedConf, 1},
       .ini = {kFile, damagedIni, 2},
       .leftMargin = "12",
       .rightMargin = "14",
       .failure = "The settings file '%conf' is not readable whole. It is kept as '%conf.damaged'; the settings that "
                  "could not be read from it are read from '%ini'.",
       .choice = kConfPartRead,
       .confAfter = merged,
       .recorded = damagedIni,
       .files = {"conf", "conf.damaged", "ini"}},
      {.what = "the program's damaged, the last release's changed last",
       .conf = {kFile, damagedConf, 2},
       .ini = {kFile, ini, 1},
       .leftMargin = "14",
       .choice = kIniTaken,
       .confAfter = ini + "TopMargin=3\n",
       .older = damagedConf,
       .recorded = ini,
       .files = {"conf", "conf.older", "ini"}},
      {.what = "the last release's damaged and changed last",
       .conf = {kFile, conf, 2},
       .ini = {kFile, damagedIni, 1},
       .leftMargin = "12",
       .rightMargin = "14",
       .failure = kIniDamaged,
       .choice = kIniPartTaken,
       .confAfter = merged,
       .older = conf,
       .recorded = damagedIni,
       .files = {"conf", "conf.older", "ini"}},
      {.what = "the last release's giving no setting and changed last, no setting changed",
       .conf = {kFile, conf, 2},
       .ini = {kFile, "[General]\nFooterText=J\xFCrgen\n", 1},
       .leftMargin = "12",
       .failure = kIniDamaged,
       .choice = kIniPartTaken,
       .confAfter = conf,
       .older = conf,
       .recorded = "[General]\nFooterText=J\xFCrgen\n",
       .files = {"conf", "conf.older", "ini"},
       .idle = true},
      {.what = "both damaged, the last release's changed last",
       .conf = {kFile, damagedConf, 2},
       .ini = {kFile, damagedIni, 1},
       .leftMargin = "12",
       .rightMargin = "14",
       .failure =
           QString(kIniDamaged) +
           "\n\nThe settings file '%conf' is not readable whole. It is kept as '%conf.damaged'; the settings that "
           "could not be read from it start from their defaults.",
       .choice = "The settings file changed last is the last release's '%ini', which is not readable whole: the "
                 "settings read from it are kept from now on in '%conf', where the others keep their values.",
       .confAfter = merged,
       .recorded = damagedIni,
       .files = {"conf", "conf.damaged", "ini"}},
      {.what = "only the last release's, damaged and read-only",
       .ini = {kFile, damagedIni, 0, 0444},
       .rightMargin = "14",
       .failure =
           "The settings file '%ini' is not readable whole: it is left as it is. The settings that could not be "
           "read from it start from their defaults.",
       .choice = "The settings read from the last release's '%ini', which is not readable whole, are kept from now "
                 "on in '%conf'.",
       .confAfter = "[General]\nRightMargin=14\nTopMargin=3\n",
       .recorded = damagedIni,
       .files = {"conf", "ini"}},
      {.what = "the last release's damaged and changed last, the program's read-only",
       .conf = {kFile, conf, 2, 0444},
       .ini = {kFile, damagedIni, 1},
       .leftMargin = "12",
       .rightMargin = "14",
       .failure = kIniDamaged,
       .choice = kIniReadNotStored,
       .unwritten = kConfReadOnly,
       .confAfter = conf,
       .files = {"conf", "ini"},
       .saidAgain = true},
      {.what = "both damaged, the last release's changed last, the program's read-only",
       .conf = {kFile, damagedConf, 2, 0444},
       .ini = {kFile, damagedIni, 1},
       .leftMargin = "12",
       .rightMargin = "14",
       .failure =
           QString(kIniDamaged) +
           "\n\nThe settings file '%conf' is not readable whole, and it is read-only: it is left as it is. The "
           "settings that could not be read from it start from their defaults.",
       .choice = kIniReadNotStored,
       .unwritten = kConfReadOnly,
       .confAfter = damagedConf,
       .files = {"conf", "ini"},
       .saidAgain = true},
      // Once taken over, the last release's file is read again only when
      // its text changes: its date decides nothing.
      {.what = "the last release's dated a year ahead: taken over once, then what is stored is read",
       .conf = {kFile, conf, 2},
       .ini = {kFile, ini, -kYear},
       .leftMargin = "14",
       .choice = kIniTaken,
       .confAfter = ini + "TopMargin=3\n",
       .older = conf,
       .recorded = ini,
       .files = kTakenOnce,
       .choiceAgain = kIniDatedAfter,
       .later = {{.what = "a third start",
                  .leftMargin = "14",
                  .topMargin = "4",
                  .choice = kIniDatedAfter,
                  .confAfter = ini + "TopMargin=5\n" + RecordOf(ini),
                  .files = kTakenOnce}}},
      {.what = "the last release's copied again after the program's, with the same text",
       .conf = {kFile, conf, 2},
       .ini = {kFile, ini, 1},
       .leftMargin = "14",
       .choice = kIniTaken,
       .confAfter = ini + "TopMargin=3\n",
       .older = conf,
       .recorded = ini,
       .files = kTakenOnce,
       .later = {{.what = "copied a minute ahead",
                  .ini = {kFile, ini, -1},
                  .leftMargin = "14",
                  .topMargin = "4",
                  .choice = kIniDatedAfter,
                  .confAfter = ini + "TopMargin=5\n" + RecordOf(ini),
                  .files = kTakenOnce}}},
      {.what = "the last release's changed after it was taken over, dated after the program's",
       .conf = {kFile, conf, 2},
       .ini = {kFile, ini, 1},
       .leftMargin = "14",
       .choice = kIniTaken,
       .confAfter = ini + "TopMargin=3\n",
       .older = conf,
       .recorded = ini,
       .files = kTakenOnce,
       .later = {{.what = "another text, a minute ahead",
                  .ini = {kFile, iniWithRight, -1},
                  .leftMargin = "14",
                  .rightMargin = "14",
                  .choice = kIniChangedTaken,
                  .confAfter = iniWithRight + "TopMargin=5\n" + RecordOf(iniWithRight),
                  .olderAgain = ini + "TopMargin=4\n" + RecordOf(ini),
                  .files = kTakenTwice},
                 {.what = "the start after",
                  .leftMargin = "14",
                  .rightMargin = "14",
                  .topMargin = "5",
                  .choice = kIniDatedAfter,
                  .confAfter = iniWithRight + "TopMargin=5\n" + RecordOf(iniWithRight),
                  .olderAgain = ini + "TopMargin=4\n" + RecordOf(ini),
                  .files = kTakenTwice}}},
      {.what = "the last release's changed after it was taken over, dated before the program's (a clock set back)",
       .conf = {kFile, conf, 2},
       .ini = {kFile, ini, 1},
       .leftMargin = "14",
       .choice = kIniTaken,
       .confAfter = ini + "TopMargin=3\n",
       .older = conf,
       .recorded = ini,
       .files = kTakenOnce,
       .later = {{.what = "another text, five minutes old",
                  .ini = {kFile, iniWithRight, 5},
                  .leftMargin = "14",
                  .rightMargin = "14",
                  .choice = kIniChangedTaken,
                  .confAfter = iniWithRight + "TopMargin=5\n" + RecordOf(iniWithRight),
                  .olderAgain = ini + "TopMargin=4\n" + RecordOf(ini),
                  .files = kTakenTwice},
                 {.what = "the start after",
                  .leftMargin = "14",
                  .rightMargin = "14",
                  .topMargin = "5",
                  .choice = kConfChosen,
                  .confAfter = iniWithRight + "TopMargin=5\n" + RecordOf(iniWithRight),
                  .olderAgain = ini + "TopMargin=4\n" + RecordOf(ini),
                  .files = kTakenTwice}}},
      {.what = "the program's read-only, recording the text of the last release's dated a year ahead",
       .conf = {kFile, conf + RecordOf(ini), 2, 0444},
       .ini = {kFile, ini, -kYear},
       .leftMargin = "12",
       .choice = kIniDatedAfter,
       .unwritten = kConfReadOnly,
       .confAfter = conf + RecordOf(ini),
       .files = {"conf", "ini"},
       .saidAgain = true},
      // An empty file gives no setting: it never undoes those in use.
      {.what = "the last release's empty and changed last",
       .conf = {kFile, conf, 2},
       .ini = {kFile, "", 1},
       .leftMargin = "12",
       .choice = kIniEmpty,
       .confAfter = conf + "TopMargin=3\n",
       .files = {"conf", "ini"}},
      {.what = "the last release's emptied after it was taken over",
       .conf = {kFile, conf, 2},
       .ini = {kFile, ini, 1},
       .leftMargin = "14",
       .choice = kIniTaken,
       .confAfter = ini + "TopMargin=3\n",
       .older = conf,
       .recorded = ini,
       .files = kTakenOnce,
       .later = {{.what = "emptied a minute ahead",
                  .ini = {kFile, "", -1},
                  .leftMargin = "14",
                  .topMargin = "4",
                  .choice = kIniEmpty,
                  .confAfter = ini + "TopMargin=5\n" + RecordOf(ini),
                  .files = kTakenOnce},
                 // The text read before the empty file is no change of the
                 // user's: what the user set since holds.
                 {.what = "the text taken over put back, dated a year back",
                  .ini = {kFile, ini, kYear},
                  .leftMargin = "14",
                  .topMargin = "5",
                  .choice = kConfChosen,
                  .confAfter = ini + "TopMargin=5\n" + RecordOf(ini),
                  .files = kTakenOnce}}},
      // The last release's file the user may no longer read is judged by
      // its date: older than what the user stored since, it is left alone.
      {.what = "the last release's made unreadable to the user after it was taken over",
       .conf = {kFile, conf, 2},
       .ini = {kFile, ini, 1},
       .leftMargin = "14",
       .choice = kIniTaken,
       .confAfter = ini + "TopMargin=3\n",
       .older = conf,
       .recorded = ini,
       .files = kTakenOnce,
       .later = {{.what = "made unreadable",
                  .ini = {kUnreadable, ini, 1, 0},
                  .asAnother = true,
                  .leftMargin = "14",
                  .topMargin = "4",
                  .choice = kConfChosen,
                  .confAfter = ini + "TopMargin=5\n" + RecordOf(ini),
                  .files = kTakenOnce},
                 {.what = "the start after",
                  .asAnother = true,
                  .leftMargin = "14",
                  .topMargin = "5",
                  .choice = kConfChosen,
                  .confAfter = ini + "TopMargin=5\n" + RecordOf(ini),
                  .files = kTakenOnce}}},
      // A full disk: the writer says it wrote a text the disk took only part
      // of. The file keeps its earlier text, and the failure is said.
      {.what = "a save on a full disk",
       .conf = {kFile, conf},
       .diskFree = 0,
       .leftMargin = "12",
       .unwritten = kShortSave(36),
       .confAfter = conf,
       .files = {"conf"}},
      {.what = "a start on a full disk, the program's file marked by an editor",
       .conf = {kFile, "\xEF\xBB\xBF" + conf},
       .diskFree = 0,
       .leftMargin = "12",
       .unwritten = kShortSave(36, 27),
       .confAfter = "\xEF\xBB\xBF" + conf,
       .files = {"conf"}},
      // The last release's text read is recorded with the settings stored
      // next: no start writes the file for it alone.
      {.what = "a start on a full disk beside the last release's older file",
       .conf = {kFile, conf, 1},
       .ini = {kFile, ini, 2},
       .diskFree = 0,
       .leftMargin = "12",
       .choice = kConfChosen,
       .unwritten = kShortSave(QByteArray(conf + "TopMargin=3\n" + RecordOf(ini)).size()),
       .confAfter = conf,
       .files = {"conf", "ini"}},
      {.what = "a takeover on a full disk, the earlier settings kept beside",
       .conf = {kFile, conf, 2},
       .ini = {kFile, iniWithRight, 1},
       .diskFree = conf.size(),
       .leftMargin = "14",
       .rightMargin = "14",
       .failure = kShortSave(iniWithRight.size()),
       .choice = QString(kIniNotReplaced).arg(kShortWrite(iniWithRight.size())),
       .unwritten = QString(kConfNotReplaced).arg(kShortWrite(iniWithRight.size())),
       .confAfter = conf,
       .files = {"conf", "ini"},
       .choiceAgain = kIniTaken,
       .filesAgain = kTakenOnce},
      {.what = "a takeover on a full disk, no room to keep the earlier settings",
       .conf = {kFile, conf, 2},
       .ini = {kFile, iniWithRight, 1},
       .diskFree = 0,
       .leftMargin = "14",
       .rightMargin = "14",
       .failure = "The settings could not be stored in '%conf': " + kNotKept,
       .choice = "The settings file changed last is the last release's '%ini': its settings are read and not "
                 "stored, since '%conf' is left as it is: " +
                 kNotKept,
       .unwritten = "The settings file '%conf' cannot be written: " + kNotKept,
       .confAfter = conf,
       .files = {"conf", "ini"},
       .choiceAgain = kIniTaken,
       .filesAgain = kTakenOnce},
      {.what = "the last release's taken over on a full disk, the program's none yet",
       .ini = {kFile, ini},
       .diskFree = 0,
       .leftMargin = "14",
       .failure = "The settings could not be stored in '%conf': the file read back holds 0 of the 24 bytes written.",
       .choice = "The settings file changed last is the last release's '%ini': its settings are read and not "
                 "stored, since '%conf' is left as it is: it cannot be made (the file read back holds 0 of the 24 "
                 "bytes written).",
       .unwritten = "The settings file '%conf' cannot be written: it cannot be made (the file read back holds 0 of "
                    "the 24 bytes written).",
       .files = {"ini"},
       .choiceAgain = "The settings are taken from the last release's '%ini' and kept from now on in '%conf'.",
       .filesAgain = {"conf", "ini"}},
      // A damaged file is put back as it was where what it gives cannot be
      // stored in its place: else the next start found an empty file.
      {.what = "the program's damaged on a full disk",
       .conf = {kFile, damagedConf},
       .diskFree = 0,
       .leftMargin = "12",
       .failure = "The settings file '%conf' is not readable whole: it is left as it is. The settings that could "
                  "not be read from it start from their defaults.\n\nThe settings could not be stored in '%conf': "
                  "the file read back holds 0 of the 24 bytes written.",
       .unwritten = "The settings file '%conf' cannot be written: its settings could not be stored.",
       .confAfter = damagedConf,
       .files = {"conf"},
       .failureAgain = "The settings file '%conf' is not readable whole. It is kept as '%conf.damaged'; the "
                       "settings that could not be read from it start from their defaults.",
       .filesAgain = {"conf", "conf.damaged"}},
      // A file that gives no settings would undo every one.
      {.what = "the last release's holding a section alone, changed last",
       .conf = {kFile, conf, 2},
       .ini = {kFile, "[General]\r\n", 1},
       .leftMargin = "12",
       .choice = kIniNoSettings,
       .confAfter = conf + "TopMargin=3\n",
       .files = {"conf", "ini"}},
      {.what = "the last release's holding a note alone, changed last",
       .conf = {kFile, conf, 2},
       .ini = {kFile, "; kept for the next release\n", 1},
       .leftMargin = "12",
       .choice = kIniNoSettings,
       .confAfter = conf + "TopMargin=3\n",
       .files = {"conf", "ini"}},
      {.what = "the last release's holding settings of no one's, changed last",
       .conf = {kFile, conf, 2},
       .ini = {kFile, "[General]\nUnknownSetting=1\n\n[LastReleaseFile]\nTextDigest=abc\n", 1},
       .leftMargin = "12",
       .choice = kIniNoSettings,
       .confAfter = conf + "TopMargin=3\n",
       .files = {"conf", "ini"}},
      // The readable part of a damaged last release's file, changed last:
      // where it cannot be stored, the program's file is left as it was and
      // no copy of it stays beside it.
      {.what = "the last release's damaged and changed last, on a full disk",
       .conf = {kFile, conf, 2},
       .ini = {kFile, damagedIni, 1},
       .diskFree = conf.size(),
       .leftMargin = "12",
       .rightMargin = "14",
       .failure = QString(kIniDamaged) + "\n\n" + kShortSave(kPartMeant),
       .choice = QString(kIniPartNotStored).arg(kShortWrite(kPartMeant)),
       .unwritten = "The settings file '%conf' cannot be written: " + kShortWrite(kPartMeant) + ".",
       .confAfter = conf,
       .files = {"conf", "ini"},
       .choiceAgain = kIniPartTaken,
       .failureAgain = kIniDamaged,
       .filesAgain = kTakenOnce},
      {.what = "the last release's damaged and changed last, on a full disk with no room to keep the earlier",
       .conf = {kFile, conf, 2},
       .ini = {kFile, damagedIni, 1},
       .diskFree = 0,
       .leftMargin = "12",
       .rightMargin = "14",
       .failure = QString(kIniDamaged) + "\n\nThe settings could not be stored in '%conf': " + kNotKept,
       .choice = QString(kIniPartNotStored).arg(kNotKept.chopped(1)),
       .unwritten = "The settings file '%conf' cannot be written: " + kNotKept,
       .confAfter = conf,
       .files = {"conf", "ini"},
       .choiceAgain = kIniPartTaken,
       .failureAgain = kIniDamaged,
       .filesAgain = kTakenOnce},
  };
  // An editor that empties a file may leave a mark or a line end in it.
  const struct {
    const char *alone, *afterTakeover;
    QByteArray text;
  } emptiedWithMarks[] = {
      {"the last release's empty but for a byte-order mark",
       "the last release's emptied after it was taken over, a byte-order mark left", "\xEF\xBB\xBF"},
      {"the last release's empty but for a line end", "the last release's emptied after it was taken over, a line "
                                                       "end left", "\n"},
      {"the last release's empty but for blanks", "the last release's emptied after it was taken over, blanks left",
       " \n\t"},
      {"the last release's empty but for a closing Ctrl-Z",
       "the last release's emptied after it was taken over, a closing Ctrl-Z left", "\x1A"},
  };
  const auto row = [&cases](std::string_view what) {
    return *std::find_if(cases.begin(), cases.end(), [&](const Case& c) { return c.what == what; });
  };
  for (const auto& marks : emptiedWithMarks) {
    Case alone = row("the last release's empty and changed last");
    alone.what = marks.alone;
    alone.ini.bytes = marks.text;
    Case emptied = row("the last release's emptied after it was taken over");
    emptied.what = marks.afterTakeover;
    emptied.later[0].ini.bytes = marks.text;
    cases.insert(cases.end(), {alone, emptied});
  }
  // A text an editor marked is taken over once, like any other.
  const struct {
    const char *datedAhead, *copiedAgain;
    QByteArray text;
  } markedTexts[] = {
      {"the last release's led by a byte-order mark, dated a year ahead",
       "the last release's led by a byte-order mark, copied again", "\xEF\xBB\xBF" + ini},
      {"the last release's closed by a Ctrl-Z, dated a year ahead",
       "the last release's closed by a Ctrl-Z, copied again", ini + "\x1A"},
  };
  for (const auto& marked : markedTexts) {
    for (auto [from, what] :
         {std::pair{"the last release's dated a year ahead: taken over once, then what is stored is read",
                    marked.datedAhead},
          std::pair{"the last release's copied again after the program's, with the same text", marked.copiedAgain}}) {
      Case c = row(from);
      c.what = what;
      c.ini.bytes = marked.text;
      c.recorded = marked.text;
      for (LaterStart& later : c.later) {
        if (later.ini.kind != kNone) later.ini.bytes = marked.text;
        later.confAfter = ini + "TopMargin=5\n" + RecordOf(marked.text);
      }
      cases.push_back(c);
    }
  }
  // A takeover is recorded at once, also in a session that changes no
  // setting: else the next start finds no record and judges by the dates.
  for (auto [from, what] :
       {std::pair{"the last release's dated a year ahead: taken over once, then what is stored is read",
                  "the last release's dated a year ahead, no setting changed in the session of the takeover"},
        std::pair{"the last release's copied again after the program's, with the same text",
                  "the last release's copied again, no setting changed in the session of the takeover"}}) {
    Case c = row(from);
    c.what = what;
    c.idle = true;
    c.confAfter = ini;
    cases.push_back(c);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedConfigFolder config;
    // Open to the other user, as a user's home is.
    ASSERT_EQ(::chmod(QFile::encodeName(config.FilePath("")).constData(), 0755), 0);
    const QString folder = config.FilePath("OSKO-C");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir().mkpath(config.FilePath("elsewhere")));
    const QString confPath = folder + "/2.0.0 BETA 14.conf";
    const QString iniPath = folder + "/2.0.0 BETA 14.ini";
    const QString confFile = c.conf.kind == kLink ? config.FilePath("elsewhere/settings.conf") : confPath;
    Place(c.conf, confPath, confFile);
    Place(c.ini, iniPath, QString());
    const QDateTime confDated = QFileInfo(confFile).lastModified();
    const auto withPaths = [&](QString text) { return text.replace("%conf", confFile).replace("%ini", iniPath); };

    bool synced = false;
    QString error;
    const bool asAnother = c.conf.kind == kUnreadable || c.ini.kind == kUnreadable;
    {
      const test::AsAnotherUser another(asAnother);
      platform::QtSettingsStore store(version, TOptionsForm::StoredSettingNames(),
                                      c.diskFree ? FullDisk(*c.diskFree) : nullptr);
      EXPECT_EQ(store.TakeReadFailure(), withPaths(c.failure));
      EXPECT_EQ(store.TakeFileChoice(), withPaths(c.choice));
      EXPECT_EQ(store.TakeReadFailure() + store.TakeFileChoice(), QString());  // said once
      EXPECT_EQ(store.Read("LeftMargin").toString(), c.leftMargin);
      EXPECT_EQ(store.Read("RightMargin").toString(), c.rightMargin);
      if (const QStringList setting = c.storedMeanwhile.split('='); setting.size() == 2) {
        platform::QtSettingsStore another(version, TOptionsForm::StoredSettingNames());
        another.Write(setting[0], setting[1]);
        QString anotherError;
        EXPECT_TRUE(another.Sync(&anotherError)) << anotherError.toStdString();
      }
      if (!c.placedMeanwhile.isNull()) WriteBytes(confFile, c.placedMeanwhile);
      if (!c.idle) store.Write("TopMargin", QStringLiteral("3"));
      synced = store.Sync(&error);
    }
    EXPECT_EQ(error, withPaths(c.unwritten));
    EXPECT_EQ(synced, c.unwritten.isEmpty());
    // Written where the earlier builds will find it, or left as it was.
    if (c.conf.kind != kPipe) {
      EXPECT_EQ(BytesOf(confFile), c.confAfter + RecordOf(c.recorded));
      EXPECT_EQ(QFileInfo::exists(confFile), !c.confAfter.isNull());
    }
    if (c.conf.kind != kNone && c.conf.kind != kPipe) {
      EXPECT_EQ(ModeOf(confFile), c.conf.mode);
    }
    EXPECT_EQ(QFileInfo(confPath).isSymLink(), c.conf.kind == kLink);
    EXPECT_EQ(BytesOf(confFile + ".older"), c.older);
    if (!c.older.isNull()) {
      // Kept as it was, its date too.
      EXPECT_EQ(ModeOf(confFile + ".older"), c.conf.mode);
      EXPECT_EQ(QFileInfo(confFile + ".older").lastModified(), confDated);
    }
    // Only the program's own damaged text is set aside as damaged.
    EXPECT_EQ(BytesOf(confFile + ".damaged"), c.files.contains("conf.damaged") ? c.conf.bytes : QByteArray());
    if (c.ini.kind != kPipe) {
      EXPECT_EQ(BytesOf(iniPath), c.ini.bytes);
    }
    const auto files = [&] {
      QStringList ends;
      for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        ends << name.mid(QStringLiteral("2.0.0 BETA 14.").size());
      return ends;
    };
    EXPECT_EQ(files(), c.files);
    // The next start reads the same settings, from the program's file once
    // it was written, and says again only what still stands.
    {
      const test::AsAnotherUser another(asAnother);
      platform::QtSettingsStore again(version, TOptionsForm::StoredSettingNames());
      EXPECT_EQ(again.TakeReadFailure(), !c.failureAgain.isNull() ? withPaths(c.failureAgain)
                                         : c.saidAgain              ? withPaths(c.failure)
                                                                    : QString());
      EXPECT_EQ(again.TakeFileChoice(), !c.choiceAgain.isNull() ? withPaths(c.choiceAgain)
                                        : c.saidAgain           ? withPaths(c.choice)
                                        : c.ini.kind == kFile   ? withPaths(kConfChosen)
                                                                : QString());
      EXPECT_EQ(again.Read("LeftMargin").toString(), c.leftMargin);
      EXPECT_EQ(again.Read("RightMargin").toString(), c.rightMargin);
      EXPECT_EQ(again.Read("TopMargin").toString(), c.confAfter.contains("TopMargin=3\n") ? "3" : "");
      again.Write("TopMargin", QStringLiteral("4"));
      again.Sync(nullptr);
    }
    // Nothing more is set aside or kept.
    EXPECT_EQ(files(), c.filesAgain.isEmpty() ? c.files : c.filesAgain);
    QByteArray iniText = c.ini.bytes;
    for (const LaterStart& later : c.later) {
      SCOPED_TRACE(later.what);
      if (later.ini.kind != kNone) {
        Place(later.ini, iniPath, QString());
        iniText = later.ini.bytes;
      }
      if (later.asAnother && ::geteuid() == 0) {
        // The other user's own settings, beside a last release's file that
        // is not theirs.
        for (const QString& name : {folder, confFile})
          ASSERT_EQ(::chown(QFile::encodeName(name).constData(), test::AsAnotherUser::kNobody, test::AsAnotherUser::kNobody), 0);
      }
      {
        const test::AsAnotherUser another(later.asAnother);
        platform::QtSettingsStore store(version, TOptionsForm::StoredSettingNames());
        EXPECT_EQ(store.TakeReadFailure(), QString());
        EXPECT_EQ(store.TakeFileChoice(), withPaths(later.choice));
        EXPECT_EQ(store.Read("LeftMargin").toString(), later.leftMargin);
        EXPECT_EQ(store.Read("RightMargin").toString(), later.rightMargin);
        EXPECT_EQ(store.Read("TopMargin").toString(), later.topMargin);
        store.Write("TopMargin", QStringLiteral("5"));
        EXPECT_TRUE(store.Sync(&error)) << error.toStdString();
      }
      EXPECT_EQ(BytesOf(confFile), later.confAfter);
      EXPECT_EQ(BytesOf(confFile + ".older.2"), later.olderAgain);
      EXPECT_EQ(BytesOf(confFile + ".older"), c.older);
      EXPECT_EQ(BytesOf(iniPath), iniText);
      EXPECT_EQ(files(), later.files);
    }
  }
}

// A damaged file's readable part was carried into the fresh file key by
// key: a UTF-16 file gave 25 keys with NULs between their letters, and names
// the program never stores came along.
TEST(SettingsStoreTest, ADamagedFileGivesOnlyTheStoredSettingsWithReadableValues) {
  using Store = platform::QtSettingsStore;
  QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
  const QByteArray good = "[General]\nLeftMargin=12\nTopMargin=3\nLogFilename=/home/user/osko.log\n";
  const struct {
    const char* what;
    QByteArray bytes;
    QStringList carried;  // the keys of the fresh file
  } cases[] = {
      {"a UTF-16 copy of a good file", utf16(QString::fromLatin1(good)), {}},
      {"an unclosed section", "[General\nLeftMargin=12\nTopMargin=3\n", {"LeftMargin", "TopMargin"}},
      {"names the program does not store", "[General\nLeftMargin=12\nWindowColour=red\n", {"LeftMargin"}},
      {"a value with a control character", "[General\nLeftMargin=12\nFooterText=Gl\x01n\n", {"LeftMargin"}},
      {"a value in 8-bit text", "[General\nLeftMargin=12\nFooterText=J\xFCrgen\n", {"LeftMargin"}},
      {"a text with a comma", "[General\nFooterText=Allt Mor, 2026\nLeftMargin=12\n", {"FooterText", "LeftMargin"}},
      {"a readable log file name",
       "[General\nLeftMargin=12\nLogFilename=/home/user/osko.log\n",
       {"LeftMargin", "LogFilename"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir folder;
    const QString file = folder.filePath("settings.conf");
    WriteBytes(file, c.bytes);
    {
      Store store(Store::File{file}, TOptionsForm::StoredSettingNames());
      EXPECT_TRUE(store.TakeReadFailure().contains("'" + file + ".damaged'"));
      QString error;
      EXPECT_TRUE(store.Sync(&error)) << error.toStdString();
    }
    EXPECT_EQ(BytesOf(file + ".damaged"), c.bytes);
    EXPECT_EQ(QSettings(file, QSettings::IniFormat).allKeys(), c.carried);
    if (c.carried.contains("FooterText")) {
      EXPECT_EQ(Store(Store::File{file}, TOptionsForm::StoredSettingNames()).Read("FooterText").toString(),
                "Allt Mor, 2026");
    }
  }
  // Each setting the options window writes is one the store carries over.
  TOptionsForm options;
  options.accept();
  const QStringList carried = TOptionsForm::StoredSettingNames();
  ASSERT_FALSE(formstest::Fakes().settings.values.isEmpty());
  for (const QString& name : formstest::Fakes().settings.values.keys())
    EXPECT_TRUE(carried.contains(name)) << name.toStdString();
}

// Putting back a file without an editor's marks replaced it by a new file:
// a read-only file became writable, a link a plain file. QSettings, writing
// as an account that may write anything, made a read-only file writable too.
TEST(SettingsStoreTest, TheFileALinkNamesIsRewrittenKeepingItsModeAndAReadOnlyOneIsLeftAlone) {
  using Store = platform::QtSettingsStore;
  const QByteArray marked = "\xEF\xBB\xBF[General]\nLeftMargin=12\n";
  const QByteArray written = "[General]\nLeftMargin=12\nTopMargin=3\n";
  const struct {
    const char* what;
    QByteArray bytes;
    int mode;
    bool link;
    QByteArray after;  // the file's bytes after a write and a sync
    bool damaged;      // named at start; kept as ".damaged" beside it unless read-only
  } cases[] = {
      {"a file with a mark", marked, 0640, false, written, false},
      {"a link to a file with a mark", marked, 0640, true, written, false},
      {"a read-only file with a mark", marked, 0444, false, marked, false},
      {"a link to a read-only file with a mark", marked, 0444, true, marked, false},
      {"a read-only file", "[General]\nLeftMargin=12\n", 0444, false, "[General]\nLeftMargin=12\n", false},
      {"a link to a damaged file", "[General\nLeftMargin=12\n", 0640, true, written, true},
      {"a read-only damaged file", "[General\nLeftMargin=12\n", 0444, false, "[General\nLeftMargin=12\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir folder;
    ASSERT_TRUE(QDir().mkpath(folder.filePath("elsewhere")));
    const QString target = folder.filePath("elsewhere/settings.conf");
    const QString link = folder.filePath("settings.conf");
    WriteBytes(target, c.bytes);
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), c.mode), 0);
    if (c.link) {
      ASSERT_TRUE(QFile::link(target, link));
    }
    bool synced = false;
    QString error;
    {
      Store store(Store::File{c.link ? link : target}, TOptionsForm::StoredSettingNames());
      EXPECT_EQ(store.TakeReadFailure().isEmpty(), !c.damaged);
      EXPECT_EQ(store.Read("LeftMargin").toString(), "12");
      store.Write("TopMargin", QStringLiteral("3"));
      synced = store.Sync(&error);
    }
    const bool readOnly = c.mode == 0444;
    EXPECT_EQ(synced, !readOnly);
    EXPECT_EQ(error, readOnly ? "The settings file '" + target + "' cannot be written: it is read-only." : QString());
    EXPECT_EQ(BytesOf(target), c.after);
    EXPECT_EQ(ModeOf(target), c.mode);
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), c.link ? target : QString());
    EXPECT_EQ(BytesOf(target + ".damaged"), c.damaged && !readOnly ? c.bytes : QByteArray());
    ::chmod(QFile::encodeName(target).constData(), 0600);  // for the folder's removal
  }
}

// A settings path that was a named pipe hung start-up: opening it waits for
// a writer. A path that is no regular file is named once, and the program
// runs on its defaults without writing there; the last release's file, when
// it is none, is not taken over.
TEST(SettingsStoreTest, APathThatIsNoFileIsNamedOnceAndNotWritten) {
  const auto pipe = [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; };
  const auto folder = [](const QString& path) { return QDir().mkpath(path); };
  const char* const kPipe = "the path is a pipe, not a file";
  const struct {
    const char* what;
    std::function<bool(const QString&)> make;
    const char* name;  // under a config folder; the program's own store for the names in "OSKO-C"
    const char* why;   // null: nothing to say
  } cases[] = {
      {"a named pipe", pipe, "settings.conf", kPipe},
      {"a folder", folder, "settings.conf", "the path is a folder, not a file"},
      {"the program's own file a pipe", pipe, "OSKO-C/2.0.0 BETA 14.conf", kPipe},
      {"the last release's file a pipe", pipe, "OSKO-C/2.0.0 BETA 14.ini", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedConfigFolder config;
    ASSERT_TRUE(QDir().mkpath(config.FilePath("OSKO-C")));
    const QString path = config.FilePath(c.name);
    ASSERT_TRUE(c.make(path));
    const bool programs = QString(c.name).startsWith("OSKO-C/");
    const QString conf = config.FilePath("OSKO-C/2.0.0 BETA 14.conf");
    {
      const QStringList names = TOptionsForm::StoredSettingNames();
      const auto store =
          programs
              ? std::make_unique<platform::QtSettingsStore>(QString::fromStdString(Workspace::versionString), names)
              : std::make_unique<platform::QtSettingsStore>(platform::QtSettingsStore::File{path}, names);
      EXPECT_EQ(store->TakeReadFailure(), c.why ? "The settings file '" + path + "' cannot be read: " + c.why +
                                                      ". The settings start from their defaults and are not stored."
                                                : QString());
      EXPECT_EQ(store->TakeReadFailure(), QString());
      EXPECT_FALSE(store->Exists("LeftMargin"));
      store->Write("LeftMargin", QStringLiteral("12"));
      // Said once: a sync writes nothing there and says nothing more.
      QString error;
      EXPECT_TRUE(store->Sync(&error));
      EXPECT_EQ(error, QString());
      EXPECT_EQ(store->Read("LeftMargin").toString(), "12");
    }
    EXPECT_FALSE(QFileInfo(path).isFile());
    if (path != conf) {  // reading a pipe would wait
      EXPECT_EQ(BytesOf(conf), c.why ? QByteArray() : QByteArray("[General]\nLeftMargin=12\n"));
    }
  }
}

// A write the system refused part of left the file cut short, or put its
// earlier text back dated now, which decides which settings file the next
// start reads. The new text is written beside the file, or over it where the
// user may not make a file in its folder.
TEST(SettingsStoreTest, AWriteTheSystemRefusesLeavesTheFileAndItsDateAsTheyWere) {
  using Store = platform::QtSettingsStore;
  const QByteArray text = "[General]\nLeftMargin=12\n";
  // Room for the earlier text, not for the new one.
  const Store::FileWriter refusing = [&](const QString& name, const QByteArray& bytes, QString* why) {
    const test::FileSizeLimit limit(text.size() + 4);
    return Store::ReplaceFile(name, bytes, why);
  };
  const struct {
    const char* what;
    bool folderShut;  // the user may write the file, not make one beside it
  } cases[] = {{"written beside the file", false}, {"written over the file", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.folderShut && ::geteuid() != 0) continue;  // needs another user's folder
    QTemporaryDir folder;
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    const QString file = folder.filePath("settings.conf");
    Place({PlacedFile::kFile, text, 60}, file, QString());
    if (c.folderShut) {
      ASSERT_EQ(::chown(QFile::encodeName(file).constData(), test::AsAnotherUser::kNobody, test::AsAnotherUser::kNobody), 0);
    }
    const QDateTime dated = QFileInfo(file).lastModified();
    QString error;
    bool synced = true;
    {
      const test::AsAnotherUser another(c.folderShut);
      Store store(Store::File{file}, TOptionsForm::StoredSettingNames(), refusing);
      EXPECT_EQ(store.TakeReadFailure(), QString());
      store.Write("TopMargin", QStringLiteral("3"));
      synced = store.Sync(&error);
    }
    EXPECT_FALSE(synced);
    EXPECT_EQ(error, "The settings could not be stored in '" + file + "': its text cannot be written (File too large).");
    EXPECT_EQ(BytesOf(file), text);
    EXPECT_EQ(QFileInfo(file).lastModified(), dated);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"settings.conf"});
  }
}

// Closing the options window, and the exit, store the settings every time:
// a file written by hand lost its notes, line ends and order though no
// setting changed, and on a full disk every exit said the settings could not
// be stored. Settings the file holds already are not written again; the
// last release's text read is recorded with the first setting that changes.
TEST(SettingsStoreTest, SettingsTheFileHoldsAlreadyAreNotWrittenAgain) {
  const ScopedConfigFolder config;
  ASSERT_TRUE(QDir().mkpath(config.FilePath("OSKO-C")));
  const QString conf = config.FilePath("OSKO-C/2.0.0 BETA 14.conf");
  const QByteArray ini = "[General]\nLeftMargin=14\n";
  const QByteArray byHand =
      "\xEF\xBB\xBF; margins for the A4 report\r\n[General]\r\nTopMargin=25\r\nLeftMargin=9\r\nFooterText=Allt Mor, "
      "2026\r\n";
  Place({PlacedFile::kFile, byHand, 1}, conf, QString());
  Place({PlacedFile::kFile, ini, 2}, config.FilePath("OSKO-C/2.0.0 BETA 14.ini"), QString());
  const QString version = QString::fromStdString(Workspace::versionString);
  for (const bool fullDisk : {true, false}) {
    SCOPED_TRACE(fullDisk ? "on a full disk" : "with room");
    platform::QtSettingsStore store(version, TOptionsForm::StoredSettingNames(),
                                    fullDisk ? FullDisk(0) : platform::QtSettingsStore::FileWriter{});
    EXPECT_EQ(store.TakeReadFailure(), QString());
    // As the options window writes them when it closes: each as it reads.
    for (const char* name : {"TopMargin", "LeftMargin", "FooterText"}) store.Write(name, store.Read(name));
    QString error;
    EXPECT_TRUE(store.Sync(&error)) << error.toStdString();
    EXPECT_EQ(BytesOf(conf), byHand);
  }
  platform::QtSettingsStore store(version, TOptionsForm::StoredSettingNames());
  store.Write("TopMargin", QStringLiteral("30"));
  QString error;
  EXPECT_TRUE(store.Sync(&error)) << error.toStdString();
  EXPECT_EQ(BytesOf(conf),
            "[General]\nFooterText=Allt Mor, 2026\nLeftMargin=9\nTopMargin=30\n" + RecordOf(ini));
}

// QSettings reads and writes a private copy of the settings in the temporary
// folder. Where that copy cannot be made whole, what it gives is not the
// user's settings: they are not read, and nothing is written over the file.
TEST(SettingsStoreTest, WithoutRoomInTheTemporaryFolderTheFileIsLeftAsItIs) {
  using Store = platform::QtSettingsStore;
  QTemporaryDir folder;
  const QString file = folder.filePath("settings.conf");
  const QByteArray text = "[General]\nLeftMargin=12\n";
  WriteBytes(file, text);
  const QByteArray tmp = qgetenv("TMPDIR");
  // A file where the folder should be: no account may make a file in it.
  WriteBytes(folder.filePath("no folder"), "");
  const auto noTemporaryFolder = [&] { qputenv("TMPDIR", QFile::encodeName(folder.filePath("no folder"))); };
  const auto temporaryFolder = [&] { tmp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmp); };
  const auto restore = qScopeGuard(temporaryFolder);
  const QString noCopy = "no copy of the settings can be made in the temporary folder (";
  {
    noTemporaryFolder();
    Store store(Store::File{file}, TOptionsForm::StoredSettingNames());
    const QString failure = store.TakeReadFailure();
    EXPECT_TRUE(failure.startsWith("The settings file '" + file + "' cannot be read: " + noCopy))
        << failure.toStdString();
    EXPECT_TRUE(failure.endsWith(". The settings start from their defaults and are not stored."))
        << failure.toStdString();
    // What the user sets in the session is not stored: said again then.
    store.Write("TopMargin", QStringLiteral("3"));
    QString error;
    EXPECT_FALSE(store.Sync(&error));
    EXPECT_TRUE(error.startsWith("The settings could not be stored in '" + file + "': " + noCopy))
        << error.toStdString();
  }
  EXPECT_EQ(BytesOf(file), text);
  {
    temporaryFolder();
    Store store(Store::File{file}, TOptionsForm::StoredSettingNames());
    EXPECT_EQ(store.Read("LeftMargin").toString(), "12");
    store.Write("TopMargin", QStringLiteral("3"));
    noTemporaryFolder();
    QString error;
    EXPECT_FALSE(store.Sync(&error));
    EXPECT_TRUE(error.startsWith("The settings could not be stored in '" + file + "': " + noCopy))
        << error.toStdString();
  }
  EXPECT_EQ(BytesOf(file), text);
}

TEST(DialogRunnerTest, ScriptsAnswerModalDialogsInOrder) {
  auto& fake = formstest::Fakes().dialogs;
  QDialog dialog;
  dialog.setObjectName("ParNameForm");
  fake.Add([](QDialog& d) {
    d.setWindowTitle("filled");
    return int(QDialog::Accepted);
  });
  EXPECT_EQ(services().dialogs->Exec(dialog), QDialog::Accepted);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("filled"));
  EXPECT_EQ(fake.executed, QStringList({"ParNameForm"}));
  EXPECT_NONFATAL_FAILURE(services().dialogs->Exec(dialog), "unscripted dialog ParNameForm");
  fake.unexpected.clear();
}

struct Thrower : QObject {
  std::function<void()> action;
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) {
      action();
      return true;
    }
    return QObject::event(e);
  }
};

TEST(GuardTest, WhatEscapesAnEventHandlerIsShownAndTheProgramGoesOn) {
  struct Case {
    std::function<void()> fault;
    QString text;
  };
  const Case cases[] = {
      {[] { throw std::runtime_error("file 'a.par' cannot be opened"); }, "file 'a.par' cannot be opened"},
      {[] { throw std::bad_alloc(); }, "Out of memory."},
      {[] { throw EqnException(12, "land", "Soil water", 1, 2, 3); },
       "Equation 12 (Soil water, land phase) failed on day 0."},
      {[] { throw ObsException(3, 2, "101"); },
       "Observed data: the date is not a calendar date (observation 3 of variable 2 at reach '101')."},
      {[] { throw ObsException(4, 5, "Glen", 17, ObsException::kNotFinite); },
       "Observed data: the value is not a finite number (observation 4 of variable 5 at reach 'Glen')."},
      {[] { throw 42; }, "An unknown error occurred."},
      // The engine's texts: a path in UTF-8, a file's text in Windows-1252.
      {[] { throw textio::FileError("/J\xC3\xBCrgen/a.par", 3, "\"M\xFCnd\" is no number"); },
       QStringLiteral("/J\u00fcrgen/a.par, line 3: \"M\u00fcnd\" is no number")},
      {[] { throw ObsException(3, 2, "M\xFChle"); },
       QStringLiteral("Observed data: the date is not a calendar date (observation 3 of variable 2 at reach "
                      "'M\u00fchle').")},
  };
  Thrower receiver;
  for (const Case& c : cases) {
    receiver.action = c.fault;
    QEvent event(QEvent::User);
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&receiver, &event));
  }
  const auto& shown = formstest::Fakes().messages.shown;
  ASSERT_EQ(shown.size(), std::size(cases));
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].text, cases[i].text);
    EXPECT_EQ(shown[i].caption, QStringLiteral("Zudidered OSKO-C 1.0"));
    EXPECT_EQ(shown[i].icon, MsgIcon::Error);
    EXPECT_EQ(shown[i].buttons, MsgButtons::Ok);
  }
}

TEST(GuardTest, RunGuardedReportsWhetherTheCommandCompleted) {
  EXPECT_TRUE(platform::RunGuarded([] {}));
  EXPECT_FALSE(platform::RunGuarded([] { throw std::logic_error("broken"); }));
  ASSERT_EQ(formstest::Fakes().messages.shown.size(), 1u);
  EXPECT_EQ(formstest::Fakes().messages.shown[0].text, QStringLiteral("broken"));
}

}  // namespace

namespace {

// The Qt box itself, answered by clicking its button once it is up.
MsgAnswer AnswerQtBox(const QString& text, MsgIcon icon, MsgButtons buttons, QMessageBox::StandardButton press,
                      QString* shownText, QMessageBox::Icon* shownIcon) {
  QTimer::singleShot(0, [=] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
        *shownText = box->text();
        *shownIcon = box->icon();
        box->button(press)->click();
      }
  });
  return platform::QtMessages().Show("Caption", text, icon, buttons);
}

TEST(MessagesTest, QtBoxShowsLineBreaksAndReturnsTheButtonPressed) {
  struct Case {
    MsgIcon icon;
    MsgButtons buttons;
    QMessageBox::StandardButton press;
    QMessageBox::Icon shownIcon;
    MsgAnswer answer;
  };
  const Case cases[] = {
      {MsgIcon::Warning, MsgButtons::YesNoCancel, QMessageBox::Cancel, QMessageBox::Warning, MsgAnswer::Cancel},
      {MsgIcon::Warning, MsgButtons::YesNo, QMessageBox::No, QMessageBox::Warning, MsgAnswer::No},
      {MsgIcon::None, MsgButtons::YesNo, QMessageBox::Yes, QMessageBox::NoIcon, MsgAnswer::Yes},
      {MsgIcon::Error, MsgButtons::Ok, QMessageBox::Ok, QMessageBox::Critical, MsgAnswer::Ok},
      {MsgIcon::Information, MsgButtons::OkCancel, QMessageBox::Cancel, QMessageBox::Information, MsgAnswer::Cancel},
  };
  for (const Case& c : cases) {
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    EXPECT_EQ(AnswerQtBox("First line\r\nSecond line", c.icon, c.buttons, c.press, &text, &icon), c.answer);
    EXPECT_EQ(text, QStringLiteral("First line\nSecond line"));
    EXPECT_EQ(icon, c.shownIcon);
  }
}

TEST(PrintDialogsTest, ScriptsAnswerThePrintAndPageSetupDialogs) {
  auto& fake = formstest::Fakes().printDialogs;
  fake.pageSetupAnswers.push_back([](QPrinter& printer) {
    printer.setPageOrientation(QPageLayout::Landscape);
    return true;
  });
  fake.AnswerPrint(false);
  platform::Printer& printer = *services().printer;
  EXPECT_TRUE(services().printDialogs->ExecPageSetup(printer.Device()));
  EXPECT_EQ(printer.Orientation(), QPageLayout::Landscape);
  EXPECT_FALSE(services().printDialogs->ExecPrint(printer.Device()));
  EXPECT_NONFATAL_FAILURE(services().printDialogs->ExecPrint(printer.Device()), "unscripted print dialog");
  fake.unexpected.clear();
  EXPECT_EQ(fake.printShown, 2);
}

TEST(DialogRunnerTest, WaitWindowsAreShownAndHiddenInOrder) {
  QWidget wait;
  wait.setObjectName("MessageForm");
  services().dialogs->ShowWait(wait);
  EXPECT_TRUE(wait.isVisible());
  services().dialogs->HideWait(wait);
  EXPECT_FALSE(wait.isVisible());
  EXPECT_EQ(formstest::Fakes().dialogs.waits, QStringList({"show MessageForm", "hide MessageForm"}));
}

}  // namespace
