// A printout to a file replaces that file only when the file holds it
// whole: a full disk that took part of a PDF, while the library reported
// success, left an empty file over the user's earlier printout.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <optional>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/Printer.h"
#include "platform/WholeFile.h"
#include "support/AsAnotherUser.h"
#include "support/PermissionsHold.h"

namespace {

// A disk with `free` bytes left, behind a write that says it wrote every
// byte where the disk took only what fitted.
platform::ByteWriter FullDisk(qint64 free) {
  return [free](int handle, const QByteArray& bytes) { return platform::WriteAll(handle, bytes.left(free)); };
}

bool WholePdf(const QString& file) {
  const QByteArray bytes = platform::Contents(file).value_or(QByteArray());
  return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
}

// One page with a line on it, as a print routine draws it.
bool PrintPage(platform::Printer& printer) {
  if (!printer.BeginDoc()) return false;
  printer.Canvas().drawText(printer.PageRect().center(), QStringLiteral("Reach 101"));
  return printer.EndDoc();
}

QStringList Listing(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(PrinterTest, APrintoutReplacesItsFileOnlyWhenTheFileHoldsItWhole) {
  const QByteArray earlier = "%PDF-1.4\n% the user's earlier printout\n%%EOF\n";
  const struct {
    const char* name;
    std::optional<qint64> free;  // none: room for all
    bool earlierFile;
    const char* said;  // the box's reason after the file's name
  } cases[] = {
      {"no room, over an earlier printout", 0, true, "the file written holds 0 of "},
      {"room for part, over an earlier printout", 1000, true, "the file written holds 1000 of "},
      {"room for part, no file yet", 1000, false, "the file written holds 1000 of "},
      {"room for all", std::nullopt, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir folder;
    const QString target = folder.filePath("ts4.pdf");
    QDateTime dated;
    if (c.earlierFile) {
      QFile file(target);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(earlier);
      file.close();
      dated = QDateTime::currentDateTime().addSecs(-3600);
      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
      ASSERT_TRUE(file.setFileTime(dated, QFileDevice::FileModificationTime));
    }
    platform::Printer printer;
    printer.PrintToPdf(target);
    if (c.free) printer.WriteFilesWith(FullDisk(*c.free));
    const bool printed = PrintPage(printer);

    EXPECT_EQ(printed, !c.said);
    if (c.said) {
      const QString failure = printer.Failure();
      EXPECT_TRUE(failure.startsWith("The printout could not be stored in '" + target +
                                     "': the file cannot be written whole (" + c.said))
          << failure.toStdString();
      EXPECT_EQ(failure.endsWith("; the file there is as it was."), c.earlierFile) << failure.toStdString();
      EXPECT_EQ(platform::Contents(target), c.earlierFile ? std::optional(earlier) : std::nullopt);
      if (c.earlierFile) EXPECT_EQ(QFileInfo(target).lastModified(), dated);
      EXPECT_EQ(Listing(folder.path()), c.earlierFile ? QStringList{"ts4.pdf"} : QStringList{});
    } else {
      EXPECT_TRUE(WholePdf(target));
      EXPECT_EQ(Listing(folder.path()), QStringList{"ts4.pdf"});
    }
    // The disk freed: the next printout of the same printer is whole.
    printer.WriteFilesWith(platform::WriteAll);
    printer.PrintToPdf(folder.filePath("ts5.pdf"));
    EXPECT_TRUE(PrintPage(printer)) << printer.Failure().toStdString();
    EXPECT_TRUE(WholePdf(folder.filePath("ts5.pdf")));
  }
}

// A user other than the tester and nobody.
constexpr uid_t kColleague = 4242;

// The file's place on its disk: a file written over in place keeps it.
ino_t InodeOf(const QString& file) {
  struct stat st {};
  return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : 0;
}

// A disk with room for the file once, not for a second copy beside it.
platform::ByteWriter RoomForOneCopy() {
  return [beside = true](int handle, const QByteArray& bytes) mutable {
    if (!std::exchange(beside, false)) return platform::WriteAll(handle, bytes);
    errno = ENOSPC;
    return platform::SystemError();
  };
}

// A printout replaced its file the way the user had it: a name near the
// longest a folder takes failed with a temporary name built on it, a file
// the user may write in a folder that takes no new file was refused, a
// colleague's file became the user's, the file's group went, a link was
// replaced by a file, a second name of the file kept the earlier printout,
// and a disk with room for the file but not for a copy beside it refused.
TEST(PrinterTest, APrintoutTakesItsFilesPlaceAsTheUserHasIt) {
  const QByteArray earlier = "%PDF-1.4\n% the user's earlier printout\n%%EOF\n";
  const auto put = [&earlier](const QString& file, uid_t owner = -1, gid_t group = -1, mode_t mode = 0644) {
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(earlier) == earlier.size());
    out.close();
    EXPECT_EQ(::chown(QFile::encodeName(file).constData(), owner, group), 0);
    EXPECT_EQ(::chmod(QFile::encodeName(file).constData(), mode), 0);
    return file;
  };
  const struct {
    const char* name;
    // Makes the target in the folder and returns it.
    std::function<QString(const QString& folder)> place;
    // Checks what else the user had after the print.
    std::function<void(const QString& folder, const QString& target)> check = nullptr;
    bool samePlace = false;      // the file is written over in place
    bool folderShut = false;     // the folder takes no new file
    bool asAnotherUser = false;  // printed by a user who is not root
    bool needsRoot = false;      // to give files to others
    platform::ByteWriter writer = platform::WriteAll;
  } cases[] = {
      {.name = "a name as long as the folder takes",
       .place = [](const QString& folder) { return folder + "/" + QString(251, 'c') + ".pdf"; }},
      {.name = "a file the user may write in a folder that takes no new file",
       .place = [&](const QString& folder) { return put(folder + "/ts4.pdf"); },
       .samePlace = true,
       .folderShut = true},
      {.name = "a file of another group",
       .place = [&](const QString& folder) { return put(folder + "/ts4.pdf", -1, 1); },
       .check = [](const QString&, const QString& target) { EXPECT_EQ(QFileInfo(target).groupId(), 1u); },
       .needsRoot = true},
      {.name = "a file of a group the user is not in",
       .place =
           [&](const QString& folder) {
             return put(folder + "/ts4.pdf", test::AsAnotherUser::kNobody, kColleague, 0664);
           },
       .check = [](const QString&, const QString& target) { EXPECT_EQ(QFileInfo(target).groupId(), kColleague); },
       .samePlace = true,
       .asAnotherUser = true,
       .needsRoot = true},
      {.name = "a colleague's file the user may write",
       .place = [&](const QString& folder) { return put(folder + "/ts4.pdf", kColleague, kColleague, 0666); },
       .check = [](const QString&, const QString& target) { EXPECT_EQ(QFileInfo(target).ownerId(), kColleague); },
       .samePlace = true,
       .asAnotherUser = true,
       .needsRoot = true},
      {.name = "a link to a file elsewhere",
       .place =
           [&](const QString& folder) {
             EXPECT_TRUE(QDir(folder).mkdir("elsewhere"));
             put(folder + "/elsewhere/real.pdf");
             EXPECT_TRUE(QFile::link("elsewhere/real.pdf", folder + "/ts4.pdf"));
             return folder + "/ts4.pdf";
           },
       .check =
           [](const QString& folder, const QString& target) {
             EXPECT_EQ(QFileInfo(target).symLinkTarget(), folder + "/elsewhere/real.pdf");
             EXPECT_TRUE(WholePdf(folder + "/elsewhere/real.pdf"));
           }},
      {.name = "a file with a second name",
       .place =
           [&](const QString& folder) {
             put(folder + "/ts4.pdf");
             EXPECT_EQ(::link(QFile::encodeName(folder + "/ts4.pdf").constData(),
                              QFile::encodeName(folder + "/kept.pdf").constData()),
                       0);
             return folder + "/ts4.pdf";
           },
       .check = [](const QString& folder, const QString&) { EXPECT_TRUE(WholePdf(folder + "/kept.pdf")); },
       .samePlace = true},
      {.name = "a file the user may write and not read",
       .place = [&](const QString& folder) { return put(folder + "/ts4.pdf", -1, -1, 0200); },
       .check =
           [](const QString&, const QString& target) {
             struct stat st {};
             ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
             EXPECT_EQ(st.st_mode & 07777, 0200u);
           }},
      {.name = "a disk with room for the file once",
       .place = [&](const QString& folder) { return put(folder + "/ts4.pdf"); },
       .samePlace = true,
       .writer = RoomForOneCopy()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && ::geteuid() != 0) continue;
    QTemporaryDir folder;
    ::chmod(QFile::encodeName(folder.path()).constData(), 0777);
    const QString target = c.place(folder.path());
    const ino_t place = InodeOf(target);
    QStringList before = Listing(folder.path());
    if (before.isEmpty()) before << QFileInfo(target).fileName();
    platform::Printer printer;
    printer.PrintToPdf(target);
    printer.WriteFilesWith(c.writer);
    bool printed = false;
    {
      if (c.folderShut) ::chmod(QFile::encodeName(folder.path()).constData(), 0555);
      const test::PermissionsHold hold;
      const test::AsAnotherUser another(c.asAnotherUser);
      printed = PrintPage(printer);
    }
    ::chmod(QFile::encodeName(folder.path()).constData(), 0755);
    EXPECT_TRUE(printed) << printer.Failure().toStdString();
    EXPECT_TRUE(WholePdf(target));
    if (c.samePlace) EXPECT_EQ(InodeOf(target), place);
    EXPECT_EQ(Listing(folder.path()), before);
    if (c.check) c.check(folder.path(), target);
  }
}

// Where the file could only be written over in place and that failed, the
// box gave the wrong reason (that no new file could be made beside it) or
// left out that a colleague's file got its bytes back but not its date.
TEST(PrinterTest, AFileWrittenOverInPlaceThatFailsIsAsItWasOrSaysWhatIsNot) {
  const QByteArray earlier = "%PDF-1.4\n% the user's earlier printout\n%%EOF\n";
  const struct {
    const char* name;
    uid_t owner;
    mode_t mode;
    bool secondName;
    const char* said;  // after "The printout could not be stored in '<file>': "
    bool asItWas;      // the file's bytes and date
  } cases[] = {
      {"a file with a second name the user may write and not read", uid_t(-1), 0200, true,
       "a new file in its place would part it from its other names, and the file cannot be read to be kept; the "
       "file there is as it was.",
       true},
      {"a colleague's file on a disk with room for one write", kColleague, 0666, false,
       "the file cannot be written (No space left on device); its earlier bytes are put back, but not its date "
       "(Operation not permitted).",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (::geteuid() != 0) continue;  // gives files to others
    QTemporaryDir folder;
    ::chmod(QFile::encodeName(folder.path()).constData(), 0777);
    const QString target = folder.filePath("ts4.pdf");
    {
      QFile out(target);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(earlier) == earlier.size());
    }
    if (c.secondName)
      ASSERT_EQ(
          ::link(QFile::encodeName(target).constData(), QFile::encodeName(folder.filePath("kept.pdf")).constData()),
          0);
    ASSERT_EQ(::chown(QFile::encodeName(target).constData(), c.owner, uid_t(-1)), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), c.mode), 0);
    QFile dated(target);
    const QDateTime date = QDateTime::currentDateTime().addDays(-30);
    ASSERT_TRUE(dated.open(QIODevice::Append) && dated.setFileTime(date, QFileDevice::FileModificationTime));
    dated.close();
    platform::Printer printer;
    printer.PrintToPdf(target);
    printer.WriteFilesWith(RoomForOneCopy());
    bool printed = true;
    {
      const test::PermissionsHold hold;
      const test::AsAnotherUser another(c.owner == kColleague);
      printed = PrintPage(printer);
    }
    EXPECT_FALSE(printed);
    EXPECT_EQ(printer.Failure(), "The printout could not be stored in '" + target + "': " + c.said);
    EXPECT_EQ(platform::Contents(target), earlier);
    EXPECT_EQ(QFileInfo(target).lastModified() == date, c.asItWas);
  }
}

// With no file chosen, the box says so: it said the new file could not be
// put in the place of a file with no name.
TEST(PrinterTest, WithNoFileChosenThePrintSaysSo) {
  platform::Printer printer;
  printer.PrintToPdf(QString());
  printer.Device().setOutputFormat(QPrinter::PdfFormat);
  EXPECT_FALSE(PrintPage(printer));
  EXPECT_EQ(printer.Failure(), "No file is chosen for the printout: File, Print... chooses one.");
}

}  // namespace
