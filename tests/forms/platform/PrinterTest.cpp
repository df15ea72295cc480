// A printout to a file replaces that file only when the file holds it
// whole: a full disk that took part of a PDF, while the library reported
// success, left an empty file over the user's earlier printout.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

#include "platform/Printer.h"
#include "platform/WholeFile.h"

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
                                     "': its pages cannot be written whole (" + c.said))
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

}  // namespace
