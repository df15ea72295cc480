// The child-window openers and the print command.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <tuple>

#include "platform/WholeFile.h"

#include "app/Log.h"
#include "app/Network.h"
#include "charts/Profiles.h"
#include "charts/TimeSeries.h"
#include "charts/surface.h"
#include "editors/CellParEdit.h"
#include "editors/ReachParEdit.h"
#include "editors/RiverParEdit.h"
#include "editors/SubParEdit.h"
#include "land/GWSeries.h"
#include "land/directseries.h"
#include "land/parform.h"
#include "land/soilwaterseries.h"
#include "loads/AnnualLoads1.h"
#include "loads/AnnualLoads2.h"
#include "loads/Coefficients.h"
#include "loads/DailyLoads.h"
#include "loads/Distributions.h"
#include "loads/stats.h"
#include "support/FileSizeLimit.h"
#include "support/FormsTest.h"
#include "support/MainWindowFixture.h"
#include "support/OpenFixture.h"

using formstest::Fakes;
using PrintRoutine = Tosko98form::PrintRoutine;

namespace {

// One child window of the main window: a name for traces, the menu slot that opens it, how to
// reach it afterwards, whether the network tool lists it, and the print routine expected for it.
struct Opener {
  const char* name;
  void (Tosko98form::*open)();
  std::function<QWidget*(Tosko98form&)> window;
  // Only the land phase editor has false here.
  bool followsReach;  // listed by the network tool
  PrintRoutine print;
};

// Turns a pointer to one of the main window's QPointer members into a getter. Once the window is
// deleted the QPointer clears, so the getter returns null.
template <class Form>
std::function<QWidget*(Tosko98form&)> Ref(QPointer<Form> Tosko98form::*member) {
  return [member](Tosko98form& main) -> QWidget* { return (main.*member).data(); };
}

const std::vector<Opener>& Openers() {
  // Built on the first call and kept for the whole run. The network tool lists the windows in an
  // order of its own, checked separately below.
  static const std::vector<Opener> openers = {
      {"time series", &Tosko98form::ChartsTimeClick, Ref(&Tosko98form::timeSeriesForm), true,
       PrintRoutine::TimeSeriesCharts},
      {"profiles", &Tosko98form::ChartsProfileClick, Ref(&Tosko98form::profilesForm), true,
       PrintRoutine::ProfilesCharts},
      {"surface", &Tosko98form::Charts3DProfileClick, Ref(&Tosko98form::surfaceForm), true,
       PrintRoutine::SurfaceChart},
      {"distributions", &Tosko98form::ChartsDistClick, Ref(&Tosko98form::distForm), true, PrintRoutine::DistCharts},
      {"direct runoff", &Tosko98form::DirectBtnClick, Ref(&Tosko98form::directSeriesForm), true, PrintRoutine::None},
      {"soil water", &Tosko98form::SoilWater1Click, Ref(&Tosko98form::soilWaterSeriesForm), true,
       PrintRoutine::None},
      {"groundwater", &Tosko98form::GroundBtnClick, Ref(&Tosko98form::groundSeriesForm), true, PrintRoutine::None},
      {"daily loads", &Tosko98form::Dailyloads1Click, Ref(&Tosko98form::dailyLoadsForm), true, PrintRoutine::None},
      {"loads by process", &Tosko98form::byLoadClick, Ref(&Tosko98form::annualLoads1Form), true,
       PrintRoutine::None},
      {"loads by landscape", &Tosko98form::LandLoadBtnClick, Ref(&Tosko98form::annualLoads2Form), true,
       PrintRoutine::None},
      {"coefficients", &Tosko98form::Coefficients1Click, Ref(&Tosko98form::coefficientsForm), true,
       PrintRoutine::None},
      {"statistics", &Tosko98form::Statistics1Click, Ref(&Tosko98form::statsForm), true, PrintRoutine::None},
      {"loaded inputs", &Tosko98form::ViewInputsClick, Ref(&Tosko98form::inputForm), true,
       PrintRoutine::InputCharts},
      {"land phase editor", &Tosko98form::EditParCellClick, Ref(&Tosko98form::cellParEditForm), false,
       PrintRoutine::None},
      {"in-stream editor", &Tosko98form::EditParRiverClick, Ref(&Tosko98form::riverParEditForm), true,
       PrintRoutine::None},
      {"reach editor", &Tosko98form::EditParReachClick, Ref(&Tosko98form::reachParEditForm), true,
       PrintRoutine::None},
      {"sub-catchment editor", &Tosko98form::EditParSubClick, Ref(&Tosko98form::subParEditForm), true,
       PrintRoutine::None},
  };
  return openers;
}

// Counts the MDI frames that wrap this window. A count above one would mean the opener framed it
// again.
int CountChildren(Tosko98form& main, QWidget* window) {
  int n = 0;
  for (QMdiSubWindow* frame : main.mdiArea->subWindowList()) n += frame->widget() == window;
  return n;
}

// The network tool's registered windows in its order; an entry whose window was deleted reads as
// null.
std::vector<QWidget*> Listed(Tosko98form& main) {
  std::vector<QWidget*> listed;
  for (const auto& w : main.workspace.networkTool->registeredForms) listed.push_back(w.data());
  return listed;
}

// Each opener runs in a fresh main window with the network tool opened first, so registration at
// open time can be seen. Opening a second time gives back the same window without a second frame.
TEST(MainWindowChildren, EachOpenerUsedTwiceGivesOneWindowListedOnce) {
  for (const Opener& opener : Openers()) {
    SCOPED_TRACE(opener.name);
    auto main = formstest::MakeMainWindow();
    main->miNetworktoolClick();
    (main.get()->*opener.open)();
    QWidget* first = opener.window(*main);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisibleTo(main.get()));
    (main.get()->*opener.open)();
    EXPECT_EQ(opener.window(*main), first);
    EXPECT_EQ(CountChildren(*main, first), 1);
    // The fixture's log window, the tool and the window just opened.
    EXPECT_EQ(main->mdiArea->subWindowList().size(), 3);  // the log, the tool and this one
    const auto listed = Listed(*main);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), first), opener.followsReach ? 1 : 0);
  }
}

// Closing the frame only schedules deletion. Flushing DeferredDelete runs it, and the QPointer and
// the tool's list then drop the time series window while the distributions window stays.
TEST(MainWindowChildren, ClosingAWindowClearsItsReferenceAndLeavesTheToolsList) {
  auto main = formstest::MakeMainWindow();
  main->miNetworktoolClick();
  main->ChartsTimeClick();
  main->ChartsDistClick();
  qobject_cast<QMdiSubWindow*>(main->timeSeriesForm->parentWidget())->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(main->timeSeriesForm);
  EXPECT_EQ(Listed(*main), std::vector<QWidget*>{main->distForm.data()});
  main->ChartsTimeClick();  // opens a new one
  EXPECT_TRUE(main->timeSeriesForm);
}

// OK used to close only the window's contents, leaving an empty frame.
TEST(MainWindowChildren, CoefficientsOkClosesTheWholeWindow) {
  // Counted first because the log window is already a subwindow of a new main window.
  auto main = formstest::MakeMainWindow();
  const qsizetype before = main->mdiArea->subWindowList().size();
  main->Coefficients1Click();
  ASSERT_EQ(main->mdiArea->subWindowList().size(), before + 1);
  main->coefficientsForm->btnOK->click();
  // The frame is deleted later, so pending deletions are run before the frame count is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(main->coefficientsForm);
  EXPECT_EQ(main->mdiArea->subWindowList().size(), before);
}

// All windows are opened before the tool. The tool still lists 16 of the 17, in its own fixed
// order and not in opening order; the land phase editor is left out.
TEST(MainWindowChildren, NetworkToolListsTheOpenWindowsInItsOrder) {
  auto main = formstest::MakeMainWindow();
  for (const Opener& opener : Openers()) (main.get()->*opener.open)();
  main->miNetworktoolClick();
  const std::vector<QWidget*> expected = {
      main->reachParEditForm, main->subParEditForm,   main->timeSeriesForm,      main->profilesForm,
      main->distForm,         main->statsForm,        main->coefficientsForm,    main->annualLoads1Form,
      main->annualLoads2Form, main->dailyLoadsForm,   main->directSeriesForm,    main->soilWaterSeriesForm,
      main->groundSeriesForm, main->surfaceForm,      main->inputForm,           main->riverParEditForm};
  EXPECT_EQ(Listed(*main), expected);
  TNetworkForm* tool = main->workspace.networkTool;
  main->miNetworktoolClick();  // open already: nothing
  EXPECT_EQ(main->workspace.networkTool.data(), tool);
}

// Opening a window that is already open does not make it the current subwindow; only the loaded
// inputs window is raised. The log is made current in between so a raise would show.
TEST(MainWindowChildren, OnlyTheLoadedInputsWindowComesToTheFront) {
  auto main = formstest::MakeMainWindow();
  main->ChartsTimeClick();
  main->ViewInputsClick();
  main->ViewLogClick();
  QMdiSubWindow* log = main->mdiArea->currentSubWindow();
  main->ChartsTimeClick();
  EXPECT_EQ(main->mdiArea->currentSubWindow(), log);
  main->EditParReachClick();
  main->ViewLogClick();
  // The reach editor opened on the line before, so this call finds it open.
  main->EditParReachClick();
  EXPECT_EQ(main->mdiArea->currentSubWindow(), log);
  main->ViewInputsClick();
  EXPECT_EQ(main->mdiArea->currentSubWindow()->widget(), main->inputForm.data());
}

// All windows stay open in one main window. Each in turn is made active, ActiveChild must return
// it, and PrintRoutineOf must map it to the routine in the table.
TEST(MainWindowPrint, EachTagReachesItsRoutine) {
  auto main = formstest::MakeMainWindow();
  for (const Opener& opener : Openers()) {
    SCOPED_TRACE(opener.name);
    (main.get()->*opener.open)();
    QWidget* window = opener.window(*main);
    main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
    EXPECT_EQ(main->ActiveChild(), window);
    EXPECT_EQ(main->PrintRoutineOf(main->ActiveChild()), opener.print);
  }
  main->miNetworktoolClick();
  // The tool and a null child have no routine; the log has its own.
  EXPECT_EQ(main->PrintRoutineOf(main->workspace.networkTool), PrintRoutine::None);
  EXPECT_EQ(main->PrintRoutineOf(main->workspace.forms.LogForm), PrintRoutine::Log);
  EXPECT_EQ(main->PrintRoutineOf(nullptr), PrintRoutine::None);
}

TEST(MainWindowPrint, WithNoChildWindowNothingIsPrinted) {
  auto main = formstest::MakeMainWindow();
  // Deleting the log's frame leaves no subwindow, so nothing is active when Print is used.
  delete main->workspace.forms.LogForm->parentWidget();
  ASSERT_EQ(main->ActiveChild(), nullptr);
  Fakes().messages.shown.clear();
  main->FilePrintClick();
  EXPECT_FALSE(QFileInfo::exists(Fakes().PdfPath()));
  ASSERT_EQ(Fakes().messages.shown.size(), 1u);
  EXPECT_EQ(Fakes().messages.shown[0].text, "There is no window to print.");
}

// The print dialog confirmed over a window that prints nothing used to end
// without a page and without a word.
TEST(MainWindowPrint, AWindowThatPrintsNothingSaysSoBeforeAnyPrintDialog) {
  // For every window whose routine is None, both Print Setup and Print are tried. A confirming
  // answer is queued so that a print dialog, if shown, would print; the checks prove no dialog and
  // no PDF, just one message.
  auto main = formstest::MakeMainWindow();
  for (const Opener& opener : Openers()) {
    if (opener.print != PrintRoutine::None) continue;
    SCOPED_TRACE(opener.name);
    (main.get()->*opener.open)();
    QWidget* window = opener.window(*main);
    main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
    for (void (Tosko98form::*print)() : {&Tosko98form::FilePrintSetupClick, &Tosko98form::FilePrintClick}) {
      // Removed first so that a PDF left by an earlier print does not count.
      QFile::remove(Fakes().PdfPath());
      Fakes().messages.shown.clear();
      const int dialogsBefore = Fakes().printDialogs.printShown;
      Fakes().printDialogs.AnswerPrint(true);
      (main.get()->*print)();
      EXPECT_EQ(Fakes().printDialogs.printShown, dialogsBefore);
      EXPECT_FALSE(QFileInfo::exists(Fakes().PdfPath()));
      ASSERT_EQ(Fakes().messages.shown.size(), 1u);
      EXPECT_EQ(Fakes().messages.shown[0].text,
                "'" + window->windowTitle() +
                    "' cannot be printed: the time series, profiles, distributions and surface windows, "
                    "the loaded inputs and the log are printed.");
    }
  }
}

// The output path lies in a folder that does not exist, so every printable window's print fails.
// The log window is tried first, then each window with a routine.
TEST(MainWindowPrint, FailedPrintIsShownInTheErrorBox) {
  auto main = formstest::MakeMainWindow();
  const QString unwritable = QFileInfo(Fakes().PdfPath()).absolutePath() + "/gone/printed.pdf";
  Fakes().printer.PrintToPdf(unwritable);
  std::vector<std::pair<const char*, QWidget*>> windows = {{"log", main->workspace.forms.LogForm}};
  for (const Opener& opener : Openers()) {
    if (opener.print == PrintRoutine::None) continue;
    (main.get()->*opener.open)();
    windows.push_back({opener.name, opener.window(*main)});
  }
  for (const auto& [name, window] : windows) {
    SCOPED_TRACE(name);
    main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
    Fakes().messages.shown.clear();
    main->FilePrintClick();
    ASSERT_EQ(Fakes().messages.shown.size(), 1u);
    EXPECT_EQ(Fakes().messages.shown[0].icon, platform::MsgIcon::Error);
    EXPECT_TRUE(Fakes().messages.shown[0].text.contains(unwritable)) << Fakes().messages.shown[0].text.toStdString();
    // The log's document is named by the log file's name, empty here.
    EXPECT_FALSE(Fakes().messages.shown[0].text.startsWith("Could not print ''")) << name;
  }
}

// A fresh main window for each answer, with any earlier PDF removed. Print Setup shows the print
// dialog once, and a non-empty PDF is left only when the dialog is confirmed.
TEST(MainWindowPrint, PrintDialogConfirmedPrintsTheLogCancelledPrintsNothing) {
  for (bool confirm : {false, true}) {
    SCOPED_TRACE(confirm);
    auto main = formstest::MakeMainWindow();
    QFile::remove(Fakes().PdfPath());
    main->ViewLogClick();
    const int shownBefore = Fakes().printDialogs.printShown;
    Fakes().printDialogs.AnswerPrint(confirm);
    main->FilePrintSetupClick();
    EXPECT_EQ(Fakes().printDialogs.printShown, shownBefore + 1);
    EXPECT_EQ(QFileInfo(Fakes().PdfPath()).size() > 0, confirm);
  }
}

// Showing the main window turns a portrait printer to landscape.
TEST(MainWindowPrint, ShownWindowTurnsThePrinterToLandscape) {
  auto main = formstest::MakeMainWindow();
  Fakes().printer.SetOrientation(QPageLayout::Portrait);
  main->show();
  EXPECT_EQ(Fakes().printer.Orientation(), QPageLayout::Landscape);
  EXPECT_TRUE(main->PrintBtn->isEnabled());
}

// The printer's choices a user makes in the print and page-setup dialogs.
auto Choices(const QPrinter& p) {
  // Packs the printer's settings into one tuple so one comparison checks them all. The output file
  // name is part of it, so the test below points the printer at the first file again before
  // comparing.
  return std::tuple(p.outputFileName(), p.printerName(), p.pageLayout().orientation(), p.pageLayout().pageSize().id(),
                    p.pageLayout().margins(QPageLayout::Millimeter), p.copyCount(), p.collateCopies(), p.colorMode(),
                    p.duplex(), p.pageOrder(), p.fullPage(), p.resolution(), p.creator());
}

bool WholePdf(const QString& file) {
  // A missing file reads as empty bytes and so fails the header check.
  const QByteArray bytes = platform::Contents(file).value_or(QByteArray());
  // Needs the PDF header at the start and the end-of-file marker at the end, spaces and line ends
  // trimmed, so a cut or empty file fails.
  return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
}

class MainWindowPrintAfterAFailure : public formstest::CalibratedMainWindowTest {};

// Qt's PDF engine stays failed after a write the system refused, and wrote
// an empty file at every later print of the session, each looking printed.
TEST_F(MainWindowPrintAfterAFailure, TheNextPrintIsWholeWithTheUsersChoices) {
  main->ChartsTimeClick();
  main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(main->timeSeriesForm->parentWidget()));
  QTemporaryDir folder;
  const QString first = folder.filePath("ts4.pdf"), next = folder.filePath("ts5.pdf");
  {
    // Settings a user could choose, all different from the defaults, so any one lost after the
    // failure shows in the tuple comparison.
    QPrinter& device = Fakes().printer.Device();
    device.setPageOrientation(QPageLayout::Portrait);
    device.setPageSize(QPageSize(QPageSize::A5));
    device.setPageMargins(QMarginsF(12, 14, 16, 18), QPageLayout::Millimeter);
    device.setCopyCount(2);
    device.setCollateCopies(false);
    device.setColorMode(QPrinter::GrayScale);
    device.setDuplex(QPrinter::DuplexLongSide);
    device.setPageOrder(QPrinter::LastPageFirst);
    device.setCreator("OSKO-C tests");
  }
  // A first print with nothing blocking it gives a whole PDF. Its bytes and the printer's settings
  // are kept for the comparisons after the failure.
  Fakes().printer.PrintToPdf(first);
  main->FilePrintClick();
  ASSERT_TRUE(WholePdf(first));
  const QByteArray earlier = *platform::Contents(first);
  const auto chosen = Choices(Fakes().printer.Device());

  messages().shown.clear();
  {
    // The file size limit holds only inside this block, so this print fails and the next one does
    // not.
    const test::FileSizeLimit full(64);
    main->FilePrintClick();
  }
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].icon, platform::MsgIcon::Error);
  EXPECT_TRUE(messages().shown[0].text.startsWith("Could not print 'Zudidered OSKO-C Time Series'.\r\n"
                                                   "The printout could not be stored in '" +
                                                   first + "': "))
      << messages().shown[0].text.toStdString();
  EXPECT_TRUE(messages().shown[0].text.contains("(File too large)")) << messages().shown[0].text.toStdString();
  // The failed print leaves the earlier file exactly as it was.
  EXPECT_EQ(platform::Contents(first), earlier);

  messages().shown.clear();
  // A print to a new file after the failure must be whole and show no message.
  Fakes().printer.PrintToPdf(next);
  main->FilePrintClick();
  EXPECT_TRUE(messages().shown.empty());
  EXPECT_TRUE(WholePdf(next));
  // Pointed back at the first file so the output name matches the saved settings; the rest must
  // have outlived the failure unchanged.
  Fakes().printer.PrintToPdf(first);
  EXPECT_EQ(Choices(Fakes().printer.Device()), chosen);
}

}  // namespace
