// Every file the windows write, printouts to a file among them, under the faults a user meets: a disk that
// fills part way or at once, a read-only folder or file and a folder in the
// way.
// Each must end in one error box naming the file with the reason, the old
// file byte for byte and no temporary left beside it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "CInputSeriesContainer.h"
#include "CParSet.h"
#include "CResultsGroup.h"
#include "CResultsSet.h"
#include "CStructure.h"
#include "app/Log.h"
#include "charts/TimeSeries.h"
#include "dialogs/Options.h"
#include "support/OpenFixture.h"
#include "support/FileSizeLimit.h"
#include "support/PermissionsHold.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using formstest::Fakes;
using platform::MsgAnswer;

class WindowWriteFaults : public formstest::CalibratedMainWindowTest {};

// One writer of the windows: the file it is told to write and the command,
// which answers the dialogs and questions its way to that file. `change`
// makes the next write differ from the last.
struct Writer {
  const char* name;
  const char* file;
  std::function<void(const QString&)> write;
  std::function<void()> change;
  // Writes over a file the user may write in a folder that takes no new
  // file, as a printout does: such a folder is no fault to it.
  bool inPlace = false;
};

constexpr fs::perms kAnyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

enum class Fault { kFillsPartWay, kNothingFits, kReadOnlyFolder, kReadOnlyFile, kFolderInTheWay };

TEST_F(WindowWriteFaults, OldFileStaysWholeNoTemporaryIsLeftAndTheErrorSaysWhy) {
  TOptionsForm& options = *ws().forms.OptionsForm;
  auto saveLog = [this, &options](const QString& file, bool append) {
    if (append) {
      options.AppendRadio->setChecked(true);
      options.logFileName = file;
    } else {
      options.NewRadio->setChecked(true);
      Fakes().fileDialogs.Choose({file});
    }
    ws().forms.LogForm->SaveLog();
  };
  // A print to a PDF file through the main window's Print command, the
  // window active; the earlier PDF is the old file.
  auto print = [this](QWidget* window, const QString& file) {
    main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
    Fakes().printer.PrintToPdf(file);
    main->FilePrintClick();
  };
  main->ChartsTimeClick();
  const Writer writers[] = {
      {"log, new file", "session.log", [&](const QString& f) { saveLog(f, false); },
       [this] { ws().forms.LogForm->Add("one more line"); }},
      {"log, appended", "session.log", [&](const QString& f) { saveLog(f, true); },
       [this] { ws().forms.LogForm->Add("one more line"); }},
      {"project", "work.prj",
       [this](const QString& f) {
         Fakes().fileDialogs.Choose({f});
         main->miSaveProjectAsClick();
       },
       [this] { main->project.SetFile(ProjectFileKind::Fertiliser, "changed.ofd"); }},
      {"spatial time series", "driving.sts",
       [this](const QString& f) {
         Fakes().fileDialogs.Choose({f});
         main->SaveSpatialClick();
       },
       [this] { ws().inputSeries.series.begin()->second.columnNames.push_back("999"); }},
      {"parameters", "set.par",
       [this](const QString& f) {
         Fakes().fileDialogs.Choose({f}, 1);
         main->SaveParametersAs();
       },
       [this] { ws().parSet->description += " (changed)"; }},
      {"results", "run.dsd",
       [this](const QString& f) {
         // Yes to replacing the old family, asked unless the save is refused first.
         messages().Answer(MsgAnswer::Yes);
         Fakes().fileDialogs.Choose({f});
         main->ResSaveClick();
         messages().answers.clear();
       },
       [this] { ws().calibrationResults->sets.begin()->second->reachDaily[0].values[0][0] = 42; }},
      {"generated structure", "structure.ssf",
       [this](const QString& f) {
         // Reached only through the exit's question about a generated network.
         ws().parSet->changed = false;
         ws().calibrationResults->saved = true;
         ws().systemStructure->changed = false;
         ws().systemStructure->generated = true;
         main->project.saved = true;
         messages().Answer(MsgAnswer::Yes);
         Fakes().fileDialogs.Choose({f});
         main->FormClose();
       },
       [this] { ws().systemStructure->systemName += " (changed)"; }},
      {"print, time series", "charts.pdf", [&](const QString& f) { print(main->timeSeriesForm.data(), f); },
       [&options] { options.FooterEdit->setText(options.FooterEdit->text() + " (changed)"); }, true},
      {"print, log", "log.pdf", [&](const QString& f) { print(ws().forms.LogForm, f); },
       [this] { ws().forms.LogForm->Add("one more line"); }, true},
  };
  const struct {
    const char* name;
    Fault fault;
    const char* reason;
  } faults[] = {{"disk fills part way", Fault::kFillsPartWay, "(File too large)"},
                {"disk full", Fault::kNothingFits, "(File too large)"},
                {"read-only folder", Fault::kReadOnlyFolder, "(Permission denied)"},
                // Said as such, not as the temporary's "Permission denied".
                {"read-only file", Fault::kReadOnlyFile, ": the file is read-only"},
                {"folder in the way", Fault::kFolderInTheWay, "folder"}};

  for (const Writer& w : writers) {
    for (const auto& f : faults) {
      if (w.inPlace && f.fault == Fault::kReadOnlyFolder) continue;
      SCOPED_TRACE(std::string(w.name) + ", " + f.name);
      test::TempDir dir;
      const QString target = QString::fromStdString(dir.Path(w.file));
      w.write(target);  // the old file
      ASSERT_TRUE(QFileInfo::exists(target));
      w.change();
      if (f.fault == Fault::kFolderInTheWay) {
        fs::remove(target.toStdString());
        fs::create_directory(target.toStdString());
      }
      const std::map<std::string, std::string> before = test::Snapshot(dir.root());
      messages().shown.clear();
      {
        if (f.fault == Fault::kReadOnlyFolder) fs::permissions(dir.root(), fs::perms::owner_write, fs::perm_options::remove);
        if (f.fault == Fault::kReadOnlyFile) fs::permissions(target.toStdString(), kAnyWrite, fs::perm_options::remove);
        test::PermissionsHold hold;
        test::FileSizeLimit limit(f.fault == Fault::kFillsPartWay ? 64 : f.fault == Fault::kNothingFits ? 0 : RLIM_INFINITY);
        w.write(target);
      }
      fs::permissions(dir.root(), fs::perms::owner_write, fs::perm_options::add);
      EXPECT_EQ(test::Snapshot(dir.root()), before);
      QStringList errors;
      for (const auto& shown : messages().shown)
        if (shown.icon == platform::MsgIcon::Error) errors << shown.text;
      ASSERT_EQ(errors.size(), 1);
      const QString text = errors[0];
      EXPECT_TRUE(text.contains(w.file)) << text.toStdString();
      EXPECT_TRUE(text.contains(f.reason)) << text.toStdString();
      if (f.fault == Fault::kReadOnlyFile) {
        // The reason with the file's name, which a printout's box quotes.
        EXPECT_TRUE(text.contains(target + f.reason) || text.contains(target + "'" + f.reason)) << text.toStdString();
      }
    }
  }
}

}  // namespace
