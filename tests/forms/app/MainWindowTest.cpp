// The main window after start-up: the shared windows, the menu, the tool
// bar, the status bar and the commands that only show a dialog.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>

#include "app/About.h"
#include "app/Log.h"
#include "app/MessageForm.h"
#include "app/RunForm.h"
#include "app/Splash.h"
#include "charts/ChartValueLog.h"
#include "dialogs/Options.h"
#include "dialogs/ParHistoryLog.h"
#include "dialogs/ParameterHistory.h"
#include "dialogs/SpatialTime.h"
#include "dialogs/parname.h"
#include "editors/ReachParEdit.h"
#include "loads/Distributions.h"
#include "platform/ChartView.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "support/ExampleWorkspace.h"
#include "support/FormsTest.h"
#include "support/MainWindowFixture.h"
#include "support/OpenFixture.h"
#include "support/ParEditTestFixture.h"
#include "support/PrintedPage.h"

using formstest::Fakes;
using platform::MsgAnswer;

namespace {

TEST(MainWindowStartUp, SharedWindowsAreMadeInOrderAndKept) {
  auto main = std::make_unique<formstest::HookedMainWindow>();
  // CreateSharedWindows returns the windows it made. The test checks their order, that each
  // pointer is the one stored in workspace.forms, and that each is of its form class.
  const std::vector<QWidget*> made = CreateSharedWindows(*main);
  const SharedWindows& forms = main->workspace.forms;
  const std::vector<QWidget*> expected = {forms.AboutBox,        forms.ChartValueLog,   forms.LogForm,
                                          forms.MessageForm,     forms.RunForm,         forms.OptionsForm,
                                          forms.ParNameForm,     forms.SpatialTimeForm, forms.frmParameterHistory,
                                          forms.frmParHistoryLog};
  EXPECT_EQ(made, expected);
  EXPECT_NE(dynamic_cast<TAboutBox*>(made[0]), nullptr);
  EXPECT_NE(dynamic_cast<TChartValueLog*>(made[1]), nullptr);
  EXPECT_NE(dynamic_cast<TLogForm*>(made[2]), nullptr);
  EXPECT_NE(dynamic_cast<TMessageForm*>(made[3]), nullptr);
  EXPECT_NE(dynamic_cast<TRunForm*>(made[4]), nullptr);
  EXPECT_NE(dynamic_cast<TOptionsForm*>(made[5]), nullptr);
  EXPECT_NE(dynamic_cast<TParNameForm*>(made[6]), nullptr);
  EXPECT_NE(dynamic_cast<TSpatialTimeForm*>(made[7]), nullptr);
  EXPECT_NE(dynamic_cast<TfrmParameterHistory*>(made[8]), nullptr);
  EXPECT_NE(dynamic_cast<TfrmParHistoryLog*>(made[9]), nullptr);
  // osko98form points at the main window itself.
  EXPECT_EQ(forms.osko98form, main.get());

  // The log is the one child window at start, 589 x 103, with its header.
  const auto children = main->mdiArea->subWindowList();
  ASSERT_EQ(children.size(), 1);
  EXPECT_EQ(children[0]->widget(), forms.LogForm.data());
  EXPECT_EQ(children[0]->size(), QSize(589, 103));
  EXPECT_EQ(forms.LogForm->Lines().size(), 5);
}

TEST(MainWindowStartUp, CaptionAndMembers) {
  // A new window counts no runs, has nothing unsaved, no data loaded and no network tool.
  auto main = formstest::MakeMainWindow();
  EXPECT_EQ(main->windowTitle(), "Zudidered OSKO-C v2.0.0 BETA 14");
  EXPECT_EQ(main->calibrationRunCount, 0);
  EXPECT_TRUE(main->project.saved);
  EXPECT_TRUE(main->spatialSeriesSaved);
  EXPECT_FALSE(main->projectLoading);
  EXPECT_FALSE(main->workspace.parSet);
  EXPECT_FALSE(main->workspace.systemStructure);
  EXPECT_FALSE(main->workspace.calibrationResults);
  EXPECT_TRUE(main->workspace.networkTool.isNull());
}

// A program started on the settings store of an earlier session draws its
// first charts, and prints their page, with the stored chart settings: the
// options window, never opened, holds them from the start.
TEST(MainWindowStartUp, StoredChartSettingsReachTheFirstChartsAndTheirPrintedPage) {
  // Stored values that turn off colour, grids and 3D, with margins the page check below reads as
  // hundredths of the page. For example, "15" expects the frames to start at 0.15 of the height.
  Fakes().settings.values = {{"ColourCheck", 0},    {"GridCheck", 0},     {"ThreeCheck", 0},   {"TopMargin", "15"},
                             {"BottomMargin", "9"}, {"LeftMargin", "12"}, {"RightMargin", "7"}};
  auto main = formstest::MakeMainWindow();
  // The example is loaded and run, so the distribution charts have data to draw.
  formstest::LoadAndRunExample(main->workspace);
  main->ChartsDistClick();
  ASSERT_TRUE(main->distForm);
  // The options form was never shown, so the stored values must have reached it at start-up.
  ASSERT_FALSE(main->workspace.forms.OptionsForm->isVisible());

  // Defaults are 3D blocks, grids and colours; stored are none of them.
  const platform::ChartDescription& chart = main->distForm->Chart1->Description();
  EXPECT_FALSE(chart.threeD);
  EXPECT_FALSE(chart.left.grid);
  EXPECT_FALSE(chart.bottom.grid);
  for (const platform::SeriesDescription& s : chart.series) {
    SCOPED_TRACE(s.title.toStdString());
    // Equal red, green and blue in every series means each is drawn in grey.
    EXPECT_EQ(s.colour.red(), s.colour.green());  // a grey
    EXPECT_EQ(s.colour.green(), s.colour.blue());
  }

  // The frames of the printed page keep each stored margin from its edge.
  ASSERT_TRUE(main->distForm->PrintCharts());
  const QRect sheet = Fakes().printer.PageRect();
  // Each margin is measured against the page size less one.
  const double width = sheet.width() - 1, height = sheet.height() - 1;
  const QRectF frames = formstest::FramedArea();
  constexpr double kPixels = 3;  // the layout rounds each part down
  EXPECT_NEAR(frames.top(), 0.15 * height, kPixels);
  EXPECT_NEAR(height - frames.bottom(), 0.09 * height, kPixels);
  EXPECT_NEAR(frames.left(), 0.12 * width, kPixels);
  EXPECT_NEAR(width - frames.right(), 0.07 * width, kPixels);
}

// A settings file the store could not read was replaced by defaults at the
// next save without a word; one it read in part was reported as not readable
// at every save, and rewritten anyway.
TEST(MainWindowStartUp, SettingsThatCannotBeReadAreNamedOnceAndKeptAsTheyWere) {
  // A settings file holding two values; each case below keeps it, adds a mark to it, or damages
  // it.
  const QByteArray good = "[General]\nLeftMargin=12\nLogFilename=/home/user/osko.log\n";
  // Encodes the good text as UTF-16 little-endian with a byte-order mark, for the case whose file
  // is in that encoding.
  QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
  const struct {
    const char* what;
    QByteArray bytes;
    bool damaged;
    // The left margin the options window must show once the file is read.
    QString leftMargin;  // as the options window shows it
  } cases[] = {
      {"a good file", good, false, "12"},
      // Marks that other editors add are no damage.
      {"a good file with a byte-order mark", "\xEF\xBB\xBF" + good, false, "12"},
      {"a good file ending in Ctrl-Z", good + "\x1A", false, "12"},
      {"an unclosed section after a byte-order mark", "\xEF\xBB\xBF[General\nLeftMargin=12\n", true, "12"},
      {"a UTF-16 copy of it", utf16(QString::fromLatin1(good)), true, "2"},
      {"an unclosed section", "[General\nLeftMargin=12\nLogFilename=/home/user/osko.log\n", true, "12"},
      {"a line that is no setting", "[General]\nLeftMargin=12\nLogFilename /home/user/osko.log\n", true, "12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fakes().messages.shown.clear();
    QTemporaryDir folder;
    const QString file = folder.filePath("2.0.0 BETA 14.conf");
    {
      QFile out(file);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(c.bytes);
    }
    const auto bytesOf = [](const QString& name) {
      QFile in(name);
      return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    };
    {
      // StartUp reads settings through platform::services().settings, so a real store over the
      // written file makes this start read that file. The pointer goes back to the fake after the
      // window is destroyed and before store goes out of scope.
      platform::QtSettingsStore store(platform::QtSettingsStore::File{file}, TOptionsForm::StoredSettingNames());
      platform::services().settings = &store;
      auto main = StartUp(std::make_unique<TSplashForm>(), [] {});
      TOptionsForm& options = *main->workspace.forms.OptionsForm;
      EXPECT_EQ(options.PageLeftEdit->text(), c.leftMargin);
      // Closing the options window writes the settings; nothing more is said.
      options.accept();
      main.reset();
      platform::services().settings = &Fakes().settings;
    }
    const auto& shown = Fakes().messages.shown;
    // A good file brings up no box and leaves no .damaged copy, and its value still reads back
    // afterwards.
    if (!c.damaged) {
      EXPECT_TRUE(shown.empty());
      EXPECT_FALSE(QFile::exists(file + ".damaged"));
      EXPECT_EQ(platform::QtSettingsStore(platform::QtSettingsStore::File{file}, TOptionsForm::StoredSettingNames())
                    .Read("LeftMargin")
                    .toString(),
                "12");
      continue;
    }
    // A damaged file brings up one plain box naming the file and its .damaged copy, and the copy
    // holds the original bytes unchanged.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, QString());
    EXPECT_EQ(shown[0].icon, platform::MsgIcon::None);
    EXPECT_TRUE(shown[0].text.contains("'" + file + "' is not readable whole")) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.contains("'" + file + ".damaged'")) << shown[0].text.toStdString();
    EXPECT_EQ(bytesOf(file + ".damaged"), c.bytes);
    // The file written in its place reads whole.
    platform::QtSettingsStore again(platform::QtSettingsStore::File{file}, TOptionsForm::StoredSettingNames());
    EXPECT_EQ(again.TakeReadFailure(), QString());
    EXPECT_EQ(again.Read("LeftMargin").toString(), c.leftMargin);
  }
}

// The box naming stored settings that could not be read opened while the
// splash, which stays on top, covered its middle: the user pressed Enter
// blind.
TEST(MainWindowStartUp, TheSettingsBoxIsShownOnceTheSplashIsGone) {
  const QString failure = QStringLiteral("The settings file 'settings.conf' is not readable whole.");
  // With readFailure set, the fake store reports this text at start-up.
  Fakes().settings.readFailure = failure;
  auto splash = std::make_unique<TSplashForm>();
  splash->show();
  const QPointer<TSplashForm> shownSplash = splash.get();
  std::vector<bool> splashUp;
  // Records, for each box shown, whether the splash was still visible at that moment.
  Fakes().messages.whenShown = [&](const platform::fakes::ShownMessage&) {
    splashUp.push_back(shownSplash && shownSplash->isVisible());
  };
  int waits = 0;
  // The wait callback runs exactly once, while the splash is still up.
  const auto main = StartUp(std::move(splash), [&] {
    ++waits;
    EXPECT_TRUE(shownSplash && shownSplash->isVisible());
  });
  Fakes().messages.whenShown = nullptr;
  EXPECT_EQ(waits, 1);
  // A QPointer becomes null when its object is deleted, so null here means the splash was
  // destroyed during StartUp.
  EXPECT_TRUE(shownSplash.isNull());
  EXPECT_TRUE(main->isVisible());
  // One box, shown after the splash had gone.
  EXPECT_EQ(splashUp, std::vector<bool>{false});
  ASSERT_EQ(Fakes().messages.shown.size(), 1u);
  EXPECT_EQ(Fakes().messages.shown[0].text, failure);
}

// With the settings of two builds there, the older was read without a word;
// the file that could not be read was named in a box the log kept no trace
// of, so the log of a start said nothing of which file was damaged.
TEST(MainWindowStartUp, TheLogSaysBelowItsHeaderWhichSettingsFileWasRead) {
  // The text the fake reports for the choice between settings files. The cases below feed it and
  // the failure texts to the fake.
  const QString choice = QStringLiteral(
      "The settings file changed last is 'settings.ini', which is not readable whole "
      "whole: the others keep their values from 'settings.conf'.");
  const QString ini = QStringLiteral("The settings file 'settings.ini' is not readable whole.");
  const QString conf = QStringLiteral("The settings file 'settings.conf' is not readable whole.");
  const struct {
    const char* what;
    QString choice, failure;
    QStringList logged;  // below the header
  } cases[] = {
      {"a choice", choice, {}, {choice}},
      {"a damaged file", {}, conf, {conf}},
      {"a choice and two damaged files", choice, ini + "\n\n" + conf, {choice, ini, conf}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fakes().messages.shown.clear();
    Fakes().settings.fileChoice = c.choice;
    Fakes().settings.readFailure = c.failure;
    const auto main = StartUp(std::make_unique<TSplashForm>(), [] {});
    EXPECT_EQ(main->workspace.forms.LogForm->Lines().mid(5), c.logged);
    // The box shows the failure whole, once.
    ASSERT_EQ(Fakes().messages.shown.size(), c.failure.isEmpty() ? 0u : 1u);
    if (!c.failure.isEmpty()) {
      EXPECT_EQ(Fakes().messages.shown[0].text, c.failure);
    }
  }
}

// One menu item as Walk reports it; "-" as the name marks a separator.
struct MenuRow {
  const char* name;
  const char* parent;  // the menu holding the item; "" for the menu bar
  const char* caption;
  const char* shortcut;
  bool enabled;
};

// Every item of the menu in order, with its state right after start-up.
const MenuRow kMenu[] = {
    {"File1", "", "&File", "", true},
    {"FileOpen", "File1", "&Open...", "Ctrl+O", true},
    {"Import1", "File1", "&Import", "", true},
    {"Parameters1", "Import1", "Parameters...", "", true},
    {"ParSave", "File1", "&Save Parameters", "Ctrl+S", false},
    {"miSaveParAs", "File1", "Save Parameters &As...", "", false},
    {"SaveRes", "File1", "Save &Results ...", "Ctrl+R", false},
    {"SaveScen", "File1", "Save S&cenario ...", "", false},
    {"miSaveProject", "File1", "Save Project...", "", false},
    {"miSaveProjectAs", "File1", "Save Project As...", "", false},
    {"Savespatialtimeseriesfile1", "File1", "Save Spatial Time Series...", "", false},
    {"FilePrintSetup", "File1", "&Print...", "Ctrl+P", true},
    {"PrintSetupBtn", "File1", "Print Set&up ...", "", true},
    {"Exit", "File1", "E&xit", "Ctrl+X", true},
    {"EditMenu", "", "&Edit", "", true},
    {"EditPar", "EditMenu", "&Parameters", "", false},
    {"EditParCell", "EditPar", "&Land Phase...", "F3", true},
    {"EditParRiver", "EditPar", "&Instream...", "F4", true},
    {"EditParReach", "EditPar", "&Reach...", "F5", true},
    {"EditParSub", "EditPar", "&Sub-catchment...", "F6", true},
    {"Parametersetname1", "EditPar", "General Parameters...", "", true},
    {"Spatial1", "EditMenu", "&Spatial Time Series...", "", false},
    {"EditOptions", "EditMenu", "&Options...", "", false},
    {"RunMenu", "", "&Run", "", false},
    {"RunCalibration", "RunMenu", "&Calibration", "Ctrl+F9", true},
    {"RunScenario", "RunMenu", "&Scenario", "", false},
    {"ViewMenu", "", "&View", "", true},
    {"ViewInputs", "ViewMenu", "&Inputs", "", false},
    {"Loaded1", "ViewInputs", "&Loaded...", "", true},
    {"Parameterhistory1", "ViewMenu", "Parameter history...", "", false},
    {"miNetworktool", "ViewMenu", "Network tool...", "", false},
    {"ViewCharts", "ViewMenu", "&Results charts", "", false},
    {"TimeSeries1", "ViewCharts", "&Instream", "", true},
    {"ChartsTime", "TimeSeries1", "&Time series...", "Shift+F1", true},
    {"ChartsProfile", "TimeSeries1", "&2D profile...", "", true},
    {"Charts3DProfile", "TimeSeries1", "&3D profile...", "", true},
    {"ChartsDist", "TimeSeries1", "&Distributions...", "Shift+F2", true},
    {"LandPhase1", "ViewCharts", "Land phase", "", true},
    {"DirectRunoff1", "LandPhase1", "Direct runoff...", "", true},
    {"SoilWater1", "LandPhase1", "Soil water...", "", true},
    {"Groundwater1", "LandPhase1", "Groundwater...", "", true},
    {"Loads1", "ViewCharts", "&Loads", "", true},
    {"Dailyloads1", "Loads1", "Daily loads...", "", true},
    {"Totalloads1", "Loads1", "&Total loads", "", true},
    {"byLoad", "Totalloads1", "by process...", "", true},
    {"byLandscape", "Totalloads1", "by landscape...", "", true},
    {"Massbalance1", "ViewMenu", "Mass balance", "", false},
    {"MassLandPhase1", "Massbalance1", "Land phase...", "", true},
    {"MassInstream1", "Massbalance1", "Instream...", "", true},
    {"ViewTables", "ViewMenu", "Loads &table...", "", false},
    {"Coefficients1", "ViewMenu", "&Coefficients...", "", false},
    {"Statistics1", "ViewMenu", "Statistics...", "", false},
    {"ViewLog", "ViewMenu", "&Log window...", "", true},
    {"WindowMenu", "", "&Window", "", false},
    {"Tile1", "WindowMenu", "&Tile", "", true},
    {"Cascade1", "WindowMenu", "&Cascade", "", true},
    {"ArrangeAll1", "WindowMenu", "&Arrange All", "", true},
    {"MinimizeAll1", "WindowMenu", "&Minimize All", "", true},
    {"-", "WindowMenu", "", "", true},
    {"Hide1", "WindowMenu", "&Hide", "", true},
    {"Show1", "WindowMenu", "&Show", "", true},
    {"HelpMenu", "", "&Help", "", true},
    {"HelpContents", "HelpMenu", "&Contents...", "F1", true},
    {"-", "HelpMenu", "", "", true},
    {"HelpAbout", "HelpMenu", "&About", "", true},
};

// The menu as built, walked depth first, in the rows' form.
void Walk(const QList<QAction*>& actions, const QString& parent, std::vector<MenuRow>& rows,
          std::vector<QByteArray>& keep) {
  // keep owns the bytes that every row's pointers refer to, so it must outlive rows; the caller
  // reserves room in it before walking.
  for (QAction* a : actions) {
    // Separators appear as "-" rows, matching the table.
    keep.push_back(a->isSeparator() ? QByteArray("-") : a->objectName().toUtf8());
    const char* name = keep.back().constData();
    keep.push_back(parent.toUtf8());
    const char* parentName = keep.back().constData();
    keep.push_back(a->text().toUtf8());
    const char* caption = keep.back().constData();
    keep.push_back(a->shortcut().toString().toUtf8());
    rows.push_back({name, parentName, caption, keep.back().constData(), a->isEnabled()});
    // Recurses into a submenu with this item's object name as the parent. The result is
    // depth-first: a menu row, then its items, then the next sibling.
    if (a->menu()) Walk(a->menu()->actions(), a->objectName(), rows, keep);
  }
}

TEST(MainWindowStartUp, MenuMatchesTheTableInOrder) {
  auto main = formstest::MakeMainWindow();
  std::vector<MenuRow> built;
  std::vector<QByteArray> keep;
  // Room for four strings for each action walked.
  keep.reserve(2000);
  Walk(main->menuBar()->actions(), "", built, keep);
  // The count is asserted first, so the loop below never reads past the end of kMenu.
  ASSERT_EQ(built.size(), std::size(kMenu));
  for (std::size_t i = 0; i < built.size(); ++i) {
    SCOPED_TRACE(kMenu[i].name);
    EXPECT_STREQ(built[i].name, kMenu[i].name);
    EXPECT_STREQ(built[i].parent, kMenu[i].parent);
    EXPECT_STREQ(built[i].caption, kMenu[i].caption);
    EXPECT_STREQ(built[i].shortcut, kMenu[i].shortcut);
    EXPECT_EQ(built[i].enabled, kMenu[i].enabled);
  }
}

struct ButtonRow {
  const char* name;
  const char* hint;
  bool enabled;
};

// Tool bar actions in order, with the hint each puts in the first status panel. The last three
// have no hint.
const ButtonRow kToolBar[] = {
    {"FileOpenBtn", "Open a file", true},
    {"ParSaveBtn", "Save parameters", false},
    {"ResSaveBtn", "Save model results", false},
    {"PrintBtn", "Print current window", true},
    {"RunCalBtn", "Calibration run", false},
    {"TSeriesBtn", "Display time series charts", false},
    {"ProfileBtn", "Display 2D profile charts", false},
    {"DistBtn", "Display distribution charts", false},
    {"SurfaceBtn", "Display 3D surface chart", false},
    {"DailyLoadBtn", "Display annual loads by process charts", false},
    {"ProcLoadBtn", "Display annual loads by process charts", false},
    {"LandLoadBtn", "Display annual loads by process charts", false},
    {"DirectBtn", "", false},
    {"SoilWaterBtn", "", false},
    {"GroundBtn", "", false},
};

TEST(MainWindowStartUp, ToolBarButtonsInOrderWithHintsInTheStatusBarOnly) {
  auto main = formstest::MakeMainWindow();
  const QList<QAction*> actions = main->ToolBar->actions();
  ASSERT_EQ(std::size_t(actions.size()), std::size(kToolBar));
  // Puts text in the first panel beforehand, so a button with an empty hint is seen to clear the
  // panel rather than leave it untouched.
  main->SetStatusPanel(0, "something before");
  for (qsizetype i = 0; i < actions.size(); ++i) {
    SCOPED_TRACE(kToolBar[i].name);
    QAction* a = actions[i];
    EXPECT_EQ(a->objectName(), kToolBar[i].name);
    EXPECT_EQ(a->isEnabled(), kToolBar[i].enabled);
    auto* button = qobject_cast<QToolButton*>(main->ToolBar->widgetForAction(a));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->size(), QSize(25, 25));
    EXPECT_FALSE(a->icon().isNull());
    // The hint goes to the first panel; a button without one clears it.
    a->showStatusText(main.get());
    EXPECT_EQ(main->StatusPanel(0), kToolBar[i].hint);
    // No tool tip: the button never gets to see the request.
    QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(button, &tip);
    EXPECT_FALSE(QToolTip::isVisible());
  }
}

TEST(MainWindowStartUp, StatusBarHasFivePanelsOfTheirWidths) {
  auto main = formstest::MakeMainWindow();
  // Panels are found by the object-name prefix "StatusPanel".
  const QList<QLabel*> panels = main->statusBar()->findChildren<QLabel*>(QRegularExpression("^StatusPanel"));
  ASSERT_EQ(panels.size(), 5);
  for (int i = 0; i < 5; ++i) {
    // Each panel opens at its width from kPanelWidths and holds no text.
    EXPECT_EQ(panels[i]->width(), Tosko98form::kPanelWidths[i]) << i;
    EXPECT_EQ(main->StatusPanel(i), "") << i;
  }
  main->SetStatusPanel(1, "Parameters: a.par");
  EXPECT_EQ(main->StatusPanel(1), "Parameters: a.par");
}

TEST(MainWindowStartUp, StatusPanelsCutNoFileName) {
  auto main = formstest::MakeMainWindow();
  const QList<QLabel*> panels = main->statusBar()->findChildren<QLabel*>(QRegularExpression("^StatusPanel"));
  ASSERT_EQ(panels.size(), 5);
  // Texts longer than their panels' opening widths: the file panels widen
  // to them, the hint panel keeps its width and gives the whole hint as a tip.
  const QString texts[] = {"Display annual loads by process charts, and a much longer hint than that",
                           "Parameters: catchment.par [Modified]", "Time Series: catchment.dat", "Run 12345", ""};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    main->SetStatusPanel(i, texts[i]);
    const int textWidth = panels[i]->fontMetrics().horizontalAdvance(texts[i]);
    if (i == 0) {
      EXPECT_EQ(panels[i]->width(), Tosko98form::kPanelWidths[0]);
      EXPECT_EQ(panels[i]->toolTip(), texts[i]);
    } else {
      // File panels widen to at least the text width plus 8 pixels and never shrink below their
      // opening width.
      EXPECT_GE(panels[i]->width(), textWidth + 8);
      EXPECT_GE(panels[i]->width(), Tosko98form::kPanelWidths[i]);
      EXPECT_EQ(panels[i]->toolTip(), "");
    }
  }
  // A short hint needs no tip.
  main->SetStatusPanel(0, "Open a file");
  EXPECT_EQ(panels[0]->toolTip(), "");
}

TEST(MainWindowCommands, OptionsClosedChangedMarksTheProjectUnsaved) {
  // For both values of changed, the dialog is accepted; the project becomes unsaved, and both
  // save-project items are enabled, only when changed is true.
  for (bool changed : {false, true}) {
    SCOPED_TRACE(changed);
    auto main = formstest::MakeMainWindow();
    // The queued handler receives the options dialog, sets changed as an edit would, and its
    // return value is taken as the dialog's result.
    Fakes().dialogs.Add([changed](QDialog& dialog) {
      static_cast<TOptionsForm&>(dialog).changed = changed;
      return int(QDialog::Accepted);
    });
    const auto runBefore = Fakes().dialogs.executed.size();
    main->EditOptionsClick();
    EXPECT_EQ(Fakes().dialogs.executed.size(), runBefore + 1);
    EXPECT_EQ(main->project.saved, !changed);
    EXPECT_EQ(main->miSaveProject->isEnabled(), changed);
    EXPECT_EQ(main->miSaveProjectAs->isEnabled(), changed);
  }
}

// Only a changed assignment needs saving: a look at the dialog leaves them saved.
TEST(MainWindowCommands, SpatialDialogClosedWithoutAChangeLeavesTheAssignmentsSaved) {
  auto main = formstest::MakeMainWindow();
  // Rejecting the spatial dialog leaves spatialSeriesSaved true.
  Fakes().dialogs.Answer(QDialog::Rejected);
  main->Spatial1Click();
  EXPECT_EQ(Fakes().dialogs.executed.size(), 1);
  EXPECT_TRUE(main->spatialSeriesSaved);
}

TEST(MainWindowCommands, ModalDialogsRunThroughTheDialogRunner) {
  auto main = formstest::MakeMainWindow();
  // One answer is queued for each dialog: the About box, then the general parameters dialog.
  Fakes().dialogs.Answer(QDialog::Accepted);
  Fakes().dialogs.Answer(QDialog::Accepted);
  main->HelpAboutClick();
  main->Parametersetname1Click();
  ASSERT_EQ(Fakes().dialogs.executed.size(), 2);
  EXPECT_EQ(main->spatialSeriesSaved, true);
  EXPECT_EQ(main->workspace.forms.AboutBox->Version->text(), "Version 2.0.0 BETA 14");
}

TEST(MainWindowCommands, WindowCommandsActOnTheChildWindows) {
  auto main = formstest::MakeMainWindow();
  // Two chart windows plus the log make three children.
  main->ChartsTimeClick();
  main->ChartsDistClick();
  const auto children = main->mdiArea->subWindowList();
  ASSERT_EQ(children.size(), 3);
  main->MinimizeAll1Click();
  for (QMdiSubWindow* child : children) EXPECT_TRUE(child->isMinimized());
  // Show1 restores the active child, and Hide1 minimises it again.
  main->mdiArea->setActiveSubWindow(children[1]);
  main->Show1Click();
  EXPECT_FALSE(children[1]->isMinimized());
  main->Hide1Click();
  EXPECT_TRUE(children[1]->isMinimized());
}

TEST(MainWindowCommands, LogWindowClosesToAnIconAndShowsAgain) {
  auto main = formstest::MakeMainWindow();
  auto* frame = qobject_cast<QMdiSubWindow*>(main->workspace.forms.LogForm->parentWidget());
  ASSERT_NE(frame, nullptr);
  // Closing the log's frame minimises it; the log form itself still exists.
  frame->close();
  ASSERT_TRUE(main->workspace.forms.LogForm);
  EXPECT_TRUE(frame->isMinimized());
  // ViewLog restores the frame and makes it the current child.
  main->ViewLogClick();
  EXPECT_FALSE(frame->isMinimized());
  EXPECT_EQ(main->mdiArea->currentSubWindow(), frame);
}

TEST(MainWindowExitGuard, CloseIsRefusedWhileARunIsInProgress) {
  auto main = formstest::MakeMainWindow();
  main->show();
  main->project.saved = false;  // would ask, were the close not refused first
  // With a run in progress, the close is refused with a "Model Running" box, before any save
  // question and without any save.
  main->runInProgress = true;
  EXPECT_FALSE(main->close());
  EXPECT_TRUE(main->isVisible());
  ASSERT_EQ(Fakes().messages.shown.size(), 1);
  EXPECT_EQ(Fakes().messages.shown[0].caption, "Model Running");
  EXPECT_EQ(main->saves, QStringList());

  // Once the run has ended, one No answers the unsaved-project question and the close goes
  // through.
  main->runInProgress = false;
  Fakes().messages.Answer(MsgAnswer::No);
  EXPECT_TRUE(main->close());
}

// A description line as long as its file (its text is the user's) went
// whole into the main window's caption and the run window's heading.
class LongDescription : public formstest::MainWindowTest {};

TEST_F(LongDescription, CaptionsAndTheRunHeadingHoldALineOfIt) {
  QFile example(formstest::ExampleFile(".par"));
  ASSERT_TRUE(example.open(QIODevice::ReadOnly));
  QByteArray par = example.readAll();
  std::string description;
  while (description.size() < (1u << 20)) description += "Allt Mor example catchment ";
  description.pop_back();
  // Replaces the first line of the example parameter file, up to its first CR LF, with the
  // description.
  par.replace(0, par.indexOf("\r\n"), QByteArray::fromStdString(description));
  // Only the first kMaxToken characters are expected, followed by an ellipsis character (U+2026).
  const QString line = QString::fromLatin1(description.substr(0, platform::Messages::kMaxToken)) + QChar(0x2026);
  const QString caption = "OSKO: " + line;

  Open(Write("long.par", par.toStdString()));
  ASSERT_EQ(ws().parSet->description, description);
  EXPECT_EQ(main->windowTitle(), caption);

  Open(formstest::ExampleFile(".ssf"));
  Open(formstest::ExampleFile(".dat"));
  QString running, heading;
  QMetaObject::Connection watch =
      QObject::connect(ws().forms.RunForm->pbTotal, &QProgressBar::valueChanged, [&](int value) {
        if (value < 100 || !running.isEmpty()) return;
        running = main->windowTitle();
        heading = ws().forms.RunForm->RunFormLabel->text();
      });
  main->RunCalibrationClick();
  // Disconnected so the later runs below do not overwrite what was captured.
  QObject::disconnect(watch);
  ASSERT_TRUE(ws().calibrationResults && ws().calibrationResults->resultsAvailable);
  EXPECT_EQ(running, caption + " [Running]");
  EXPECT_EQ(heading, line);
  // After the run, the caption carries a bracketed suffix ending in " secs]".
  EXPECT_TRUE(main->windowTitle().startsWith(caption + " [")) << main->windowTitle().left(200).toStdString();
  EXPECT_TRUE(main->windowTitle().endsWith(" secs]"));

  // A stopped run puts the plain caption back.
  messages().Answer(MsgAnswer::Yes);  // the current calibration is lost
  // The next run is aborted; the log line confirms the abort before the caption is checked.
  StopNextRun();
  main->RunCalibrationClick();
  ASSERT_TRUE(Logged("** Calibration run 1 aborted **"));
  EXPECT_EQ(main->windowTitle(), caption);

  // The reach editor's Apply sets it again.
  main->setWindowTitle(QString());
  main->EditParReachClick();
  ASSERT_TRUE(main->reachParEditForm);
  pareditor::ParEditCore& core = main->reachParEditForm->Core();
  // Typing a width into the reach editor gives Apply a change to apply.
  ASSERT_TRUE(formstest::TypeAndLeave(core, CReachPar::Param::Width, "12.5"));
  messages().Answer(MsgAnswer::Yes);  // keep the changes
  core.ApplyBtn->click();
  EXPECT_EQ(main->windowTitle(), caption);
}

}  // namespace
