// The log window: its header, the three ways of saving it and its printout.
#include <gtest/gtest.h>

#include <QDir>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/Log.h"
#include "app/Workspace.h"
#include "dialogs/Options.h"
#include "support/FormsTest.h"

using formstest::Fakes;

namespace {

// Fixture giving each test a fresh temporary folder and a Workspace whose options window is the
// fixture's own TOptionsForm. Members are built in declaration order (folder, workspace, options),
// so the constructor body can only link them once all three exist.
class LogWindow : public testing::Test {
 protected:
  LogWindow() {
    // Links the workspace to this options window, so a TLogForm made from the workspace takes its
    // save mode and file name from the radios and fields the tests set.
    workspace.forms.OptionsForm = &options;
    // Ticked before any TLogForm exists, so every test starts with the log file box on.
    options.LogFileCheck->setChecked(true);
  }

  // Returns empty bytes when the file cannot be opened, so a missing file and an empty one read
  // the same and fail a comparison instead of stopping the test.
  QByteArray Read(const QString& file) const {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The ASSERT inside this void helper only ends the helper on failure, not the calling test,
  // which then goes on with the file unwritten.
  void Write(const QString& file, const QByteArray& bytes) const {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // The log's lines as the file holds them.
  QByteArray Saved(const TLogForm& log) const { return (log.Lines().join("\r\n") + "\r\n").toLatin1(); }
  // Only joins the name to the folder; a name with subfolders, such as "missing/folder/x.log",
  // gets no folders made for it.
  QString Path(const QString& name) const { return QDir(folder.path()).filePath(name); }

  // Removed with everything in it when the fixture is destroyed, so no test sees another's files.
  QTemporaryDir folder;
  Workspace workspace;
  TOptionsForm options;
};

// A new log holds exactly five lines: 49 dashes, the program line, the start time, 49 dashes and a
// line of one space. Add then puts each message after them.
TEST_F(LogWindow, WritesItsHeaderWhenMade) {
  TLogForm log(workspace);
  const QStringList lines = log.Lines();
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[0], QString(49, '-'));
  EXPECT_EQ(lines[1], "Zudidered OSKO-C v2.0.0 BETA 14 for Windows progress log.");
  // Only the shape is checked, two-digit day and month, four-digit year and a clock time, since
  // the moment differs on each run.
  EXPECT_TRUE(QRegularExpression(R"(^Log started \d\d/\d\d/\d{4} \d\d:\d\d:\d\d$)").match(lines[2]).hasMatch())
      << lines[2].toStdString();
  EXPECT_EQ(lines[3], QString(49, '-'));
  EXPECT_EQ(lines[4], " ");
  EXPECT_EQ(log.windowTitle(), "Log");
  EXPECT_TRUE(log.LogMemo->isReadOnly());
  log.Add("Parameter file saved.");
  EXPECT_EQ(log.Lines().last(), "Parameter file saved.");
}

// In "new" mode the name chosen in the save dialog becomes the options' logFileName, and the file
// holds the log's lines each ended by CR LF.
TEST_F(LogWindow, NewFileTakesTheChosenNameAndWritesCrLfLines) {
  TLogForm log(workspace);
  options.NewRadio->setChecked(true);
  Fakes().fileDialogs.Choose({Path("new.log")});
  EXPECT_TRUE(log.SaveLog());
  EXPECT_EQ(options.logFileName, Path("new.log"));
  EXPECT_EQ(Read(Path("new.log")), Saved(log));
  ASSERT_EQ(Fakes().fileDialogs.saved.size(), 1u);
  EXPECT_EQ(Fakes().fileDialogs.saved[0].title, "Save Log File As");
  EXPECT_EQ(Fakes().fileDialogs.saved[0].filters, QStringList{"OSKO log (*.log)"});
  EXPECT_TRUE(Fakes().fileDialogs.saved[0].overwritePrompt);
}

// Cancelling still counts as a successful save: nothing is written and the remembered name stays.
TEST_F(LogWindow, CancelInTheDialogNeverOverwritesTheLastLog) {
  TLogForm log(workspace);
  Write(Path("last.log"), "the previous session\r\n");
  options.logFileName = Path("last.log");
  options.NewRadio->setChecked(true);
  Fakes().fileDialogs.Cancel();
  EXPECT_TRUE(log.SaveLog());
  EXPECT_EQ(Read(Path("last.log")), "the previous session\r\n");
  EXPECT_EQ(options.logFileName, Path("last.log"));
}

// The old text "first\r\nsecond\n" comes back as "first\r\nsecond\r\n": a bare LF is rewritten as
// CR LF. A space line, "Append ...", another space line and then the whole log follow.
TEST_F(LogWindow, AppendKeepsTheOldLinesThenAMarkerThenTheLog) {
  TLogForm log(workspace);
  Write(Path("old.log"), "first\r\nsecond\n");  // either line end is read
  options.logFileName = Path("old.log");
  options.AppendRadio->setChecked(true);
  EXPECT_TRUE(log.SaveLog());
  EXPECT_EQ(Read(Path("old.log")), "first\r\nsecond\r\n \r\nAppend ...\r\n \r\n" + Saved(log));
}

// Appending to a file that does not exist writes only the log, with no marker lines.
TEST_F(LogWindow, AppendToALogFileThatIsGoneCreatesIt) {
  TLogForm log(workspace);
  options.logFileName = Path("gone.log");
  options.AppendRadio->setChecked(true);
  EXPECT_TRUE(log.SaveLog());
  EXPECT_EQ(Read(Path("gone.log")), Saved(log));
}

// A new TLogForm for each mode. With no file name, both modes still return true and leave the
// folder empty.
TEST_F(LogWindow, AppendOrOverwriteWithoutAKnownFileWritesNothing) {
  for (QRadioButton* mode : {options.AppendRadio, options.OverRadio}) {
    TLogForm log(workspace);
    options.logFileName.clear();
    mode->setChecked(true);
    EXPECT_TRUE(log.SaveLog());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
  }
}

// The old file is far longer than the log, so equality proves the file is cut to the new length
// and no tail of the old text is left.
TEST_F(LogWindow, OverwriteReplacesTheLastLog) {
  TLogForm log(workspace);
  Write(Path("last.log"), "the previous session, much longer than the new one will ever be\r\n"
                          "and more\r\nand more\r\nand more\r\nand more\r\nand more\r\nand more\r\n");
  options.logFileName = Path("last.log");
  options.OverRadio->setChecked(true);
  EXPECT_TRUE(log.SaveLog());
  EXPECT_EQ(Read(Path("last.log")), Saved(log));
}

// Overwriting into a folder that does not exist returns false and shows exactly one error box that
// names the file.
TEST_F(LogWindow, WriteThatFailsIsReported) {
  TLogForm log(workspace);
  options.logFileName = Path("missing/folder/x.log");
  options.OverRadio->setChecked(true);
  EXPECT_FALSE(log.SaveLog());
  ASSERT_EQ(Fakes().messages.shown.size(), 1u);
  EXPECT_EQ(Fakes().messages.shown[0].icon, platform::MsgIcon::Error);
  EXPECT_TRUE(Fakes().messages.shown[0].text.contains("x.log"));
}

// The log prints in portrait and gives the printer back as the user set it
// up: a portrait chosen in Print Setup was turned to landscape.
TEST_F(LogWindow, PrintedPageInPortraitAndThePrinterBackAsItWas) {
  // Eighty added lines push the printout past one page, which the page count below needs.
  TLogForm log(workspace);
  for (int i = 0; i < 80; ++i) log.Add(QString("Line %1 of a long log").arg(i));
  // The log file field's text becomes the printed document's name.
  options.LogFileEdit->setText("session.log");
  // Both orientations are tried in turn: whichever the printer had before, the pages come out in
  // portrait and the printer ends with that orientation again.
  for (QPageLayout::Orientation chosen : {QPageLayout::Landscape, QPageLayout::Portrait}) {
    SCOPED_TRACE(chosen);
    Fakes().printer.SetOrientation(chosen);
    log.PrintLog();
    const QByteArray pdf = Read(Fakes().PdfPath());
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // Several pages, each taller than wide: the log prints in portrait.
    const QRegularExpression mediaBox(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])");
    int pages = 0;
    // The loop counts one page per box found, and each box must be taller than it is wide.
    for (auto match = mediaBox.globalMatch(QString::fromLatin1(pdf)); match.hasNext(); ++pages) {
      const QRegularExpressionMatch box = match.next();
      EXPECT_LT(box.captured(1).toDouble(), box.captured(2).toDouble());
    }
    EXPECT_GE(pages, 2);
    EXPECT_EQ(Fakes().printer.Device().docName(), "session.log");
    EXPECT_EQ(Fakes().printer.Orientation(), chosen);
  }
}

}  // namespace
