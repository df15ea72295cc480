/*
 * Drives the options dialog as a user would, through edits, buttons, the fake settings store,
 * message boxes and modal shows from formstest::Fakes(). The form is made lazily so a test can
 * fill the settings store first; it reads the store when made and writes it back when it closes.
 * FormShow, or a plain show, prepares each showing: it clears `changed`, picks the log buttons and
 * lists the landscape units and axis charts. Only the controls of the twenty-line project option
 * block, the period and the names mark the project changed. Margins, names and axis limits are
 * checked when their edit is left and take effect only through Apply, or OK on the page shown.
 */
#include "dialogs/Options.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <sstream>

#include "CParSet.h"
#include "CStructure.h"
#include "ProjectOptions.h"
#include "charts/AxisLimits.h"
#include "platform/NumberFormat.h"
#include "platform/UpDown.h"
#include "support/FormsTest.h"
#include "support/TempDir.h"

namespace {

using formstest::Fakes;
using platform::MsgIcon;

// The user typing into an edit: validated, length-limited, marks it modified.
void Type(QLineEdit* edit, const QString& text) {
  // selectAll then insert replaces the whole text the way typing does, so the validator and length
  // limit apply; setText would skip both.
  edit->selectAll();
  edit->insert(text);
}

// The user typing and then leaving the edit.
void TypeAndLeave(QLineEdit* edit, const QString& text) {
  Type(edit, text);
  // Stands for focus leaving the edit or Return, without needing real focus.
  emit edit->editingFinished();
}

// Texts of every message box shown so far, in order.
QStringList ShownTexts() {
  QStringList texts;
  for (const auto& m : Fakes().messages.shown) texts << m.text;
  return texts;
}

class OptionsFormTest : public testing::Test {
 protected:
  // Made on first use, so a test can fill the store first.
  TOptionsForm& Form() {
    if (!form_) form_ = std::make_unique<TOptionsForm>();
    return *form_;
  }
  std::unique_ptr<TOptionsForm> form_;
};

// ---------------------------------------------------------------- defaults and settings store

TEST_F(OptionsFormTest, FreshAccountGivesEveryDefault) {
  // The expected state of every check box and radio button on a fresh account; rows with enabled
  // false are the log buttons and project input boxes that start disabled.
  TOptionsForm& f = Form();
  struct Box {
    const char* name;
    QAbstractButton* button;
    bool checked;
    bool enabled;
  };
  const Box boxes[] = {
      {"BGCheck", f.BGCheck, true, true},
      {"ZoomCheck", f.ZoomCheck, true, true},
      {"GridCheck", f.GridCheck, true, true},
      {"ColourCheck", f.ColourCheck, true, true},
      {"GradientCheck", f.GradientCheck, true, true},
      {"ThreeCheck", f.ThreeCheck, true, true},
      {"ObsCheck", f.ObsCheck, true, true},
      {"DateCheck", f.DateCheck, true, true},
      {"HERCheck", f.HERCheck, false, true},
      {"AxisAutoRadio", f.AxisAutoRadio, true, true},
      {"AxisMaxRadio", f.AxisMaxRadio, false, true},
      {"AxisUserRadio", f.AxisUserRadio, false, true},
      {"LogFileCheck", f.LogFileCheck, false, true},
      {"NewRadio", f.NewRadio, true, false},  // its group is off with "Save log to file"
      {"AppendRadio", f.AppendRadio, false, false},
      {"OverRadio", f.OverRadio, false, false},
      {"LeftJustRadio", f.LeftJustRadio, true, true},
      {"CentreJustRadio", f.CentreJustRadio, false, true},
      {"RightJustRadio", f.RightJustRadio, false, true},
      {"PrintFooterCheck", f.PrintFooterCheck, true, true},
      {"ChartBoundCheck", f.ChartBoundCheck, true, true},
      {"TitleBoundCheck", f.TitleBoundCheck, true, true},
      {"OFertCheck", f.OFertCheck, false, false},
      {"PDCCheck", f.PDCCheck, false, false},
      {"GrowthCheck", f.GrowthCheck, false, false},
      {"DepCheck", f.DepCheck, false, false},
      {"EffCheck", f.EffCheck, false, false},
      {"AbsCheck", f.AbsCheck, false, false},
      {"LandCheck", f.LandCheck, false, false},
      {"aquaticPDCCheck", f.aquaticPDCCheck, false, false},
      {"cbFileDate", f.cbFileDate, true, true},
      {"cbFileInitial", f.cbFileInitial, true, true},
      {"CellBalCheck", f.CellBalCheck, false, true},
      {"RiverBalCheck", f.RiverBalCheck, false, true},
      {"SnowDepthCheck", f.SnowDepthCheck, false, true},
      {"DailyCheck", f.DailyCheck, false, true},
      {"SoilTempCheck", f.SoilTempCheck, false, true},
      {"SnowWaterCheck", f.SnowWaterCheck, false, true},
      {"rbResultsGroupSingle", f.rbResultsGroupSingle, true, true},
      {"rbResultsGroupStream", f.rbResultsGroupStream, false, true},
      {"rbResultsGroupReach", f.rbResultsGroupReach, false, true},
      {"COUPCheck", f.COUPCheck, true, true},
      {"SnowCheck", f.SnowCheck, true, true},
      {"PrecipCheck", f.PrecipCheck, false, true},
      {"cbObsMeans", f.cbObsMeans, true, true},
      {"cbObsAll", f.cbObsAll, false, true},
  };
  for (const Box& b : boxes) {
    EXPECT_EQ(b.button->isChecked(), b.checked) << b.name;
    EXPECT_EQ(b.button->isEnabled(), b.enabled) << b.name;
  }
  // The log group follows "Save log to file" (off); the user limit edit and combo follow "User
  // defined" (off).
  EXPECT_FALSE(f.LogGroup->isEnabled());
  EXPECT_FALSE(f.AxisUserEdit->isEnabled());
  EXPECT_FALSE(f.AxisUserCombo->isEnabled());
  // Apply starts disabled yet is the default button, so Return in an edit presses it.
  EXPECT_FALSE(f.ApplyBtn->isEnabled());
  EXPECT_TRUE(f.ApplyBtn->isDefault());

  struct Edit {
    QLineEdit* edit;
    const char* text;
  };
  // Margins are shown as whole percents; the form's fields hold the fraction, so "2" is 0.02 and
  // "5" is 0.05.
  const Edit edits[] = {{f.PageTopEdit, "2"},   {f.PageBottomEdit, "5"}, {f.PageLeftEdit, "2"},
                        {f.PageRightEdit, "2"}, {f.ChartVertEdit, "2"},  {f.ChartHorizEdit, "2"},
                        {f.PeriodEdit, "20"},   {f.LogFileEdit, ""},     {f.AxisUserEdit, ""}};
  for (const Edit& e : edits) EXPECT_EQ(e.edit->text(), QString::fromLatin1(e.text)) << e.text;
  EXPECT_EQ(f.FooterEdit->text(), "OSKO-C v2.0.0 BETA 14 for Windows - water and carbon in river catchments");

  EXPECT_FLOAT_EQ(f.topMargin, 0.02f);
  EXPECT_FLOAT_EQ(f.bottomMargin, 0.05f);
  EXPECT_FLOAT_EQ(f.leftMargin, 0.02f);
  EXPECT_FLOAT_EQ(f.rightMargin, 0.02f);
  EXPECT_FLOAT_EQ(f.horizMargin, 0.02f);
  EXPECT_FLOAT_EQ(f.vertMargin, 0.02f);
  EXPECT_FALSE(f.logFileKnown);
  EXPECT_TRUE(f.logFileName.isEmpty());
  EXPECT_FALSE(f.changed);
  EXPECT_EQ(f.GetResultsGrouping(), 0);
  EXPECT_EQ(f.SurfacePeriod(), 20);
  EXPECT_EQ(f.PageControl1->currentWidget(), f.ResultsSheet);
  // Making the form reads the store and must not write to it.
  EXPECT_TRUE(Fakes().settings.values.isEmpty());  // reading creates nothing
}

// Every stored setting away from its default, in the store's own types.
QMap<QString, QVariant> StoredNonDefaults() {
  // 26 entries, the full set the form writes back, as the count checks below expect.
  return {{"LogFilename", "/data/old run.log"},
          {"SaveLog", 1},
          {"NewLog", 0},
          {"AppendLog", 0},
          {"OverwriteLog", 1},
          {"BGCheck", 0},
          {"ZoomCheck", 0},
          {"GridCheck", 0},
          {"ColourCheck", 0},
          {"GradientCheck", 0},
          {"ThreeCheck", 0},
          {"ObsCheck", 0},
          {"DateCheck", 0},
          {"CBoundCheck", 0},
          {"TBoundCheck", 0},
          {"FooterCheck", 0},
          {"LeftJust", 0},
          {"CentreJust", 0},
          {"RightJust", 1},
          {"FooterText", "Dee catchment study"},
          {"TopMargin", "10"},
          {"LeftMargin", "3"},
          {"BottomMargin", "7"},
          {"RightMargin", "4"},
          {"HorizMargin", "5"},
          {"VertMargin", "6"}};
}

TEST_F(OptionsFormTest, StoredSettingsAreReadAtCreationAndWrittenBackAtClose) {
  const QMap<QString, QVariant> stored = StoredNonDefaults();
  Fakes().settings.values = stored;
  TOptionsForm& f = Form();

  EXPECT_EQ(f.logFileName, "/data/old run.log");
  EXPECT_TRUE(f.logFileKnown);
  EXPECT_TRUE(f.LogFileCheck->isChecked());
  EXPECT_FALSE(f.NewRadio->isChecked());
  EXPECT_FALSE(f.AppendRadio->isChecked());
  EXPECT_TRUE(f.OverRadio->isChecked());
  for (QAbstractButton* off : std::initializer_list<QAbstractButton*>{
           f.BGCheck, f.ZoomCheck, f.GridCheck, f.ColourCheck, f.GradientCheck, f.ThreeCheck, f.ObsCheck, f.DateCheck,
           f.ChartBoundCheck, f.TitleBoundCheck, f.PrintFooterCheck, f.LeftJustRadio, f.CentreJustRadio})
    EXPECT_FALSE(off->isChecked()) << off->text().toStdString();
  EXPECT_TRUE(f.RightJustRadio->isChecked());
  EXPECT_EQ(f.FooterEdit->text(), "Dee catchment study");
  EXPECT_EQ(f.PageTopEdit->text(), "10");
  EXPECT_EQ(f.ChartVertEdit->text(), "6");
  // The margins in force follow the stored texts from the start.
  EXPECT_FLOAT_EQ(f.topMargin, 0.10f);
  EXPECT_FLOAT_EQ(f.leftMargin, 0.03f);
  EXPECT_FLOAT_EQ(f.bottomMargin, 0.07f);
  EXPECT_FLOAT_EQ(f.rightMargin, 0.04f);
  EXPECT_FLOAT_EQ(f.horizMargin, 0.05f);
  EXPECT_FLOAT_EQ(f.vertMargin, 0.06f);

  // Emptied first, so all that is found afterwards was written by the close.
  Fakes().settings.values.clear();
  f.reject();  // the close box
  ASSERT_EQ(Fakes().settings.values.keys(), stored.keys());
  for (const QString& name : stored.keys())
    EXPECT_EQ(Fakes().settings.values[name].toString(), stored[name].toString()) << name.toStdString();
}

TEST_F(OptionsFormTest, FirstCloseCreatesEverySettingSoANewWindowFindsThem) {
  TOptionsForm& f = Form();
  f.BGCheck->setChecked(false);
  f.PageTopEdit->setText("9");
  f.OKBtn->click();
  // The first close writes all 26 settings, even those still at their defaults.
  EXPECT_EQ(Fakes().settings.values.size(), 26);
  EXPECT_EQ(Fakes().settings.values["BGCheck"].toInt(), 0);
  EXPECT_EQ(Fakes().settings.values["GridCheck"].toInt(), 1);
  EXPECT_EQ(Fakes().settings.values["TopMargin"].toString(), "9");
  // No log file yet: the name is written empty, and a new window reading it knows no log file.
  EXPECT_EQ(Fakes().settings.values["LogFilename"].toString(), "");

  // A second form reads what the first wrote: "9" becomes 0.09 and BGCheck stays off.
  TOptionsForm next;
  EXPECT_FALSE(next.BGCheck->isChecked());
  EXPECT_EQ(next.PageTopEdit->text(), "9");
  EXPECT_FLOAT_EQ(next.topMargin, 0.09f);
  EXPECT_FALSE(next.logFileKnown);
}

TEST_F(OptionsFormTest, LogFileNameIsNotOverwrittenByTheWindowOnceStored) {
  Fakes().settings.values["LogFilename"] = "/logs/a.log";
  TOptionsForm& f = Form();
  // A name set on the form during a session does not replace one already in the store when the
  // window closes.
  f.logFileName = "/logs/b.log";  // a save during the session; stored at exit
  f.reject();
  EXPECT_EQ(Fakes().settings.values["LogFilename"].toString(), "/logs/a.log");
}

TEST_F(OptionsFormTest, StoredValuesThatCannotBeUsedKeepTheDefaults) {
  // "abc", "150" (above 100) and "-1" keep the default texts; " 12 " is trimmed and taken as 12 %,
  // that is 0.12.
  Fakes().settings.values = {{"TopMargin", "abc"},    {"BottomMargin", "150"}, {"LeftMargin", "-1"},
                             {"RightMargin", " 12 "}, {"LogFilename", ""},     {"GridCheck", "true"}};
  TOptionsForm& f = Form();
  EXPECT_EQ(f.PageTopEdit->text(), "2");
  EXPECT_EQ(f.PageBottomEdit->text(), "5");
  EXPECT_EQ(f.PageLeftEdit->text(), "2");
  EXPECT_EQ(f.PageRightEdit->text(), "12");
  EXPECT_FLOAT_EQ(f.bottomMargin, 0.05f);
  EXPECT_FLOAT_EQ(f.rightMargin, 0.12f);
  // An empty stored log name counts as no log file.
  EXPECT_FALSE(f.logFileKnown);
  EXPECT_TRUE(f.GridCheck->isChecked());
}

TEST_F(OptionsFormTest, AbsentFooterSettingGivesTheProductLineEvenOverAStoredText) {
  Fakes().settings.values = {{"FooterText", "Mine"}};
  EXPECT_EQ(Form().FooterEdit->text(), "Mine");
  form_.reset();
  // Without a stored footer text the product line is shown, even with FooterCheck stored.
  Fakes().settings.values = {{"FooterCheck", 1}};
  EXPECT_TRUE(Form().FooterEdit->text().startsWith("OSKO-C v2.0.0 BETA 14 for Windows"));
}

TEST_F(OptionsFormTest, StoreThatCannotBeWrittenShowsItsReasonInAPlainBox) {
  // A store that cannot be written shows one message with no caption and no icon.
  Fakes().settings.failSync = true;
  Form().reject();
  ASSERT_EQ(Fakes().messages.shown.size(), 1u);
  EXPECT_EQ(Fakes().messages.shown[0].text, "The settings cannot be written.");
  EXPECT_EQ(Fakes().messages.shown[0].caption, "");
  EXPECT_EQ(Fakes().messages.shown[0].icon, MsgIcon::None);
}

// ---------------------------------------------------------------- log options

TEST_F(OptionsFormTest, LogButtonsAllStoredOffLeaveNoneCheckedUntilShown) {
  // All three log buttons stored off leave none checked at creation; FormShow then checks Append
  // because a log file name is known, and shows that name.
  Fakes().settings.values = {{"LogFilename", "/logs/a.log"}, {"NewLog", 0}, {"AppendLog", 0}, {"OverwriteLog", 0}};
  TOptionsForm& f = Form();
  EXPECT_FALSE(f.NewRadio->isChecked());
  EXPECT_FALSE(f.AppendRadio->isChecked());
  EXPECT_FALSE(f.OverRadio->isChecked());
  f.FormShow();
  EXPECT_TRUE(f.AppendRadio->isChecked());
  EXPECT_EQ(f.LogFileEdit->text(), "/logs/a.log");
}

TEST_F(OptionsFormTest, LogControlsFollowTheSaveBoxAndTheKnownFile) {
  TOptionsForm& f = Form();
  f.FormShow();
  // No log file known: the edit shows a placeholder and only New can be chosen.
  EXPECT_EQ(f.LogFileEdit->text(), "<New file>");
  EXPECT_TRUE(f.NewRadio->isChecked());
  EXPECT_FALSE(f.LogGroup->isEnabled());
  f.LogFileCheck->click();
  EXPECT_TRUE(f.LogGroup->isEnabled());
  EXPECT_TRUE(f.NewRadio->isEnabled());
  EXPECT_FALSE(f.AppendRadio->isEnabled());  // no log file known yet
  // The log options are not part of the project, so they neither mark it changed nor enable Apply.
  EXPECT_FALSE(f.changed);

  f.logFileName = "/logs/b.log";
  f.logFileKnown = true;
  f.FormShow();
  EXPECT_TRUE(f.AppendRadio->isEnabled());
  EXPECT_TRUE(f.OverRadio->isEnabled());
  // New shows the placeholder, Overwrite the known file's name.
  f.NewRadio->click();
  EXPECT_EQ(f.LogFileEdit->text(), "<New file>");
  f.OverRadio->click();
  EXPECT_EQ(f.LogFileEdit->text(), "/logs/b.log");
  f.LogFileCheck->click();
  EXPECT_FALSE(f.LogGroup->isEnabled());
  EXPECT_FALSE(f.OverRadio->isEnabled());
  EXPECT_FALSE(f.changed);
  EXPECT_FALSE(f.ApplyBtn->isEnabled());
}

// ---------------------------------------------------------------- option block

// The block as the project file holds it.
std::string BlockText(const ProjectOptions& options) {
  // The option block as the project file writes it: twenty lines of "0" or "1", each ended by CR
  // LF.
  std::ostringstream out;
  ::WriteProjectOptions(out, options);
  return out.str();
}

TEST_F(OptionsFormTest, EachOptionBlockLineBelongsToItsControl) {
  TOptionsForm& f = Form();
  // The controls in the order of the block's lines; index k is line k + 1.
  QAbstractButton* inLineOrder[] = {f.OFertCheck,
                                    f.PDCCheck,
                                    f.GrowthCheck,
                                    f.DepCheck,
                                    f.EffCheck,
                                    f.AbsCheck,
                                    f.LandCheck,
                                    f.cbFileDate,
                                    f.CellBalCheck,
                                    f.DailyCheck,
                                    f.RiverBalCheck,
                                    f.SoilTempCheck,
                                    f.SnowDepthCheck,
                                    f.SnowWaterCheck,
                                    f.rbResultsGroupSingle,
                                    f.rbResultsGroupStream,
                                    f.rbResultsGroupReach,
                                    f.COUPCheck,
                                    f.SnowCheck,
                                    f.PrecipCheck};
  ProjectOptions none;
  for (int line = 0; line < 20; ++line) {
    f.ReadProjectOptions(none);
    for (QAbstractButton* b : inLineOrder) ASSERT_FALSE(b->isChecked());
    inLineOrder[line]->setChecked(true);
    std::string expected;
    for (int k = 0; k < 20; ++k) expected += (k == line ? "1\r\n" : "0\r\n");
    EXPECT_EQ(BlockText(f.WriteProjectOptions()), expected) << "line " << line + 1;
  }
}

TEST_F(OptionsFormTest, OptionBlockComesBackThroughTheProjectFileText) {
  struct Case {
    const char* name;
    const char* lines;  // the twenty values, block order
    int grouping;
  };
  // Digits 15 to 17 are Single, Stream and Reach: "010" gives grouping 1, "001" grouping 2, "100"
  // or "000" grouping 0.
  const Case cases[] = {
      {"defaults", "00000001000000100110", 0},
      {"every input on, by stream", "11111111111111010111", 1},
      {"results by reach, sub-models off", "00000000101010001001", 2},
      {"three grouping buttons all off", "10101010101010000010", 0},
      {"all off", "00000000000000000000", 0},
  };
  for (const Case& c : cases) {
    std::string text;
    // Each digit becomes its own CR LF line, as the project file holds them.
    for (const char* d = c.lines; *d; ++d) text += std::string(1, *d) + "\r\n";
    std::istringstream in(text);
    ProjectOptions read;
    ::ReadProjectOptions(in, read);
    // The stream must still be good after reading all twenty lines.
    ASSERT_TRUE(in) << c.name;

    TOptionsForm f;
    f.FormShow();
    f.ReadProjectOptions(read);
    EXPECT_EQ(BlockText(f.WriteProjectOptions()), text) << c.name;
    EXPECT_EQ(f.GetResultsGrouping(), c.grouping) << c.name;
    // Set from code: no change handler ran.
    EXPECT_FALSE(f.changed) << c.name;
    EXPECT_FALSE(f.ApplyBtn->isEnabled()) << c.name;
    // Disabled boxes take their value all the same.
    EXPECT_FALSE(f.EffCheck->isEnabled());
    // Digit 5 is EffCheck, which stays disabled but takes the stored value.
    EXPECT_EQ(f.EffCheck->isChecked(), c.lines[4] == '1') << c.name;
  }
}

TEST_F(OptionsFormTest, AllGroupingButtonsOffLeavesNoneChecked) {
  TOptionsForm& f = Form();
  // Starts from the form's own block so only the grouping buttons differ.
  ProjectOptions options = f.WriteProjectOptions();
  options.groupSingle = options.groupStream = options.groupReach = false;
  f.ReadProjectOptions(options);
  EXPECT_FALSE(f.rbResultsGroupSingle->isChecked());
  EXPECT_FALSE(f.rbResultsGroupStream->isChecked());
  EXPECT_FALSE(f.rbResultsGroupReach->isChecked());
  EXPECT_EQ(f.GetResultsGrouping(), 0);
  // The buttons still act as one group afterwards.
  f.rbResultsGroupReach->click();
  f.rbResultsGroupStream->click();
  EXPECT_FALSE(f.rbResultsGroupReach->isChecked());
  EXPECT_EQ(f.GetResultsGrouping(), 1);
}

TEST_F(OptionsFormTest, EveryOptionBlockControlMarksTheProjectChanged) {
  TOptionsForm& f = Form();
  // Every project input box; the three grouping radios follow separately.
  const auto controls = {f.OFertCheck,    f.PDCCheck,      f.GrowthCheck,    f.DepCheck,       f.EffCheck,
                         f.AbsCheck,      f.LandCheck,     f.cbFileDate,     f.CellBalCheck,   f.DailyCheck,
                         f.RiverBalCheck, f.SoilTempCheck, f.SnowDepthCheck, f.SnowWaterCheck, f.COUPCheck,
                         f.SnowCheck,     f.PrecipCheck};
  QAbstractButton* radios[] = {f.rbResultsGroupStream, f.rbResultsGroupReach, f.rbResultsGroupSingle};
  auto expectMarks = [&](QAbstractButton* b) {
    // FormShow clears `changed` before each click, so each control is checked on its own.
    f.FormShow();
    ASSERT_FALSE(f.changed);
    // A disabled button ignores click(), and the input boxes start disabled.
    b->setEnabled(true);  // as a loader enables an input box
    b->click();
    EXPECT_TRUE(f.changed) << b->text().toStdString();
    EXPECT_TRUE(f.ApplyBtn->isEnabled()) << b->text().toStdString();
  };
  for (QCheckBox* b : controls) expectMarks(b);
  for (QAbstractButton* b : radios) expectMarks(b);
}

TEST_F(OptionsFormTest, SettingsOutsideTheProjectDoNotMarkItChanged) {
  TOptionsForm& f = Form();
  f.FormShow();
  f.ZoomCheck->click();
  f.HERCheck->click();
  f.cbObsAll->click();
  f.AxisMaxRadio->click();
  f.LogFileCheck->click();
  Type(f.PageTopEdit, "4");
  // The stepper beside a margin edit, also outside the project.
  f.UpDown3->StepBy(1);
  EXPECT_FALSE(f.changed);
}

// ---------------------------------------------------------------- modal show

TEST_F(OptionsFormTest, ShownModallyOpensOnResultsThenOnThePageLastShown) {
  TOptionsForm& f = Form();
  std::vector<QWidget*> opened;
  // Each handler runs in place of one modal showing, in order, and returns its result as the
  // show's result.
  Fakes().dialogs.Add([&](QDialog&) {
    opened.push_back(f.PageControl1->currentWidget());
    f.PageControl1->setCurrentWidget(f.PrintingSheet);
    // SnowCheck starts on, so the click turns it off and marks the project changed.
    f.SnowCheck->click();
    f.OKBtn->click();
    return f.result();
  });
  Fakes().dialogs.Add([&](QDialog&) {
    opened.push_back(f.PageControl1->currentWidget());
    // The second show opens on Printing, the page the first show left.
    EXPECT_FALSE(f.changed);  // cleared at each showing
    f.reject();
    return f.result();
  });
  EXPECT_EQ(f.ShowModal(), QDialog::Accepted);
  EXPECT_TRUE(f.changed);  // read by the main window after the show
  EXPECT_FALSE(f.SnowCheck->isChecked());
  EXPECT_EQ(f.ShowModal(), QDialog::Rejected);
  EXPECT_EQ(opened, (std::vector<QWidget*>{f.ResultsSheet, f.PrintingSheet}));
  // The closes wrote the full set of 26 settings.
  EXPECT_EQ(Fakes().settings.values.size(), 26);
}

TEST_F(OptionsFormTest, ShownWithoutShowModalStillPreparesItself) {
  Fakes().settings.values["LogFilename"] = "/logs/a.log";
  TOptionsForm& f = Form();
  // Set by hand to check that a plain show clears it as FormShow does.
  f.changed = true;
  f.show();
  EXPECT_FALSE(f.changed);
  EXPECT_TRUE(f.AppendRadio->isChecked());
  EXPECT_EQ(f.LogFileEdit->text(), "/logs/a.log");
}

// ---------------------------------------------------------------- print margins

TEST_F(OptionsFormTest, MarginEditRefusesWhatIsNotAWholeNumberFrom0To100) {
  TOptionsForm& f = Form();
  f.show();
  struct Case {
    const char* typed;
    const char* message;  // empty: accepted
  };
  const Case cases[] = {
      {"101", "Value must be in range 0 - 100"}, {"", "You must enter a number"}, {"100", ""}, {"0", ""}};
  for (const Case& c : cases) {
    Fakes().messages.shown.clear();
    TypeAndLeave(f.PageLeftEdit, c.typed);
    if (*c.message) {
      ASSERT_EQ(Fakes().messages.shown.size(), 1u) << c.typed;
      EXPECT_EQ(Fakes().messages.shown[0].text, c.message);
      EXPECT_EQ(Fakes().messages.shown[0].icon, MsgIcon::Error);
      EXPECT_EQ(Fakes().messages.shown[0].buttons, platform::MsgButtons::Ok);
      // A refusal puts the focus back in the edit.
      EXPECT_EQ(f.focusWidget(), f.PageLeftEdit);
    } else {
      EXPECT_TRUE(Fakes().messages.shown.empty()) << c.typed;
    }
  }
  // Letters cannot be typed; the keys of a number can, and are refused on leaving.
  Type(f.PageLeftEdit, "7");
  // The validator drops a letter but lets a minus through while typing; the minus is refused only
  // when the edit is left.
  f.PageLeftEdit->insert("a");
  EXPECT_EQ(f.PageLeftEdit->text(), "7");
  f.PageLeftEdit->insert("-");
  EXPECT_EQ(f.PageLeftEdit->text(), "7-");
  f.PageLeftEdit->backspace();
  f.PageLeftEdit->backspace();
  EXPECT_EQ(f.PageLeftEdit->text(), "");
  // Leaving an edit the user did not change checks nothing.
  Fakes().messages.shown.clear();
  // setText clears the modified flag, so leaving the edit is not a change and nothing is checked.
  f.PageLeftEdit->setText("");
  emit f.PageLeftEdit->editingFinished();
  EXPECT_TRUE(Fakes().messages.shown.empty());
}

TEST_F(OptionsFormTest, MarginsTakeEffectOnlyThroughApplyOnThePrintingPage) {
  TOptionsForm& f = Form();
  f.FormShow();
  TypeAndLeave(f.PageTopEdit, "10");
  // Three steps on the vertical spacing turn its 2 into 5, applied below as 0.05.
  f.UpDown6->StepBy(3);  // vertical spacing 2 -> 5
  EXPECT_TRUE(f.ApplyBtn->isEnabled());
  // Typing and stepping only enable Apply; the margin in force stays 0.02.
  EXPECT_FLOAT_EQ(f.topMargin, 0.02f);

  f.PageControl1->setCurrentWidget(f.ChartsSheet);
  // OK applies only the page shown, so with Charts current no margin changes.
  f.OKBtn->click();  // OK on another page
  EXPECT_FLOAT_EQ(f.topMargin, 0.02f);
  EXPECT_FLOAT_EQ(f.vertMargin, 0.02f);

  // Shown again: the edits kept their texts.
  f.FormShow();
  f.PageControl1->setCurrentWidget(f.PrintingSheet);
  EXPECT_EQ(f.PageTopEdit->text(), "10");
  // With Printing current, Apply takes both held texts: 10 becomes 0.10 and 5 becomes 0.05; the
  // left margin, untouched, stays 0.02.
  f.ApplyBtnClick();
  EXPECT_FLOAT_EQ(f.topMargin, 0.10f);
  EXPECT_FLOAT_EQ(f.vertMargin, 0.05f);
  EXPECT_FLOAT_EQ(f.leftMargin, 0.02f);
  EXPECT_FALSE(f.ApplyBtn->isEnabled());
}

// The fault: Return in a margin box holding a refused text showed the
// refusal twice, once as the box was left and once more by the Apply that
// Return pressed. It is shown once; a text taken is applied by that Return.
TEST_F(OptionsFormTest, ReturnInAMarginBoxShowsARefusalOnce) {
  TOptionsForm& f = Form();
  f.FormShow();
  f.show();
  f.PageControl1->setCurrentWidget(f.PrintingSheet);
  // The same for a page margin and a chart spacing.
  for (QLineEdit* edit : {f.PageTopEdit, f.ChartVertEdit}) {
    Fakes().messages.shown.clear();
    edit->setFocus();
    Type(edit, "4,500");
    // Return both leaves the edit and presses the default Apply; only one refusal may appear, and
    // the window must stay open.
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_EQ(Fakes().messages.shown.size(), 1u);
    EXPECT_TRUE(Fakes().messages.shown[0].text.startsWith("'4,500' could be 4.5 or 4500."));
    EXPECT_EQ(f.focusWidget(), edit);
  }
  EXPECT_FLOAT_EQ(f.topMargin, 0.02f);
  EXPECT_TRUE(f.isVisible());

  Fakes().messages.shown.clear();
  // Type does not leave the edits, so the Return below both checks and applies 9 and 3 (0.09,
  // 0.03).
  Type(f.PageTopEdit, "9");
  Type(f.ChartVertEdit, "3");
  QTest::keyClick(f.PageTopEdit, Qt::Key_Return);
  EXPECT_TRUE(Fakes().messages.shown.empty());
  EXPECT_FLOAT_EQ(f.topMargin, 0.09f);
  EXPECT_FLOAT_EQ(f.vertMargin, 0.03f);
}

TEST_F(OptionsFormTest, ApplyWithABadMarginChangesNoMarginAndKeepsTheWindowOpen) {
  TOptionsForm& f = Form();
  f.FormShow();
  f.PageControl1->setCurrentWidget(f.PrintingSheet);
  f.PageLeftEdit->setText("8");
  f.PageTopEdit->setText("");
  f.show();
  // OK with an empty top margin: one refusal, no margin taken (not even the good left one), the
  // window stays open and nothing is written to the store.
  f.OKBtn->click();
  EXPECT_EQ(ShownTexts(), QStringList{"You must enter a number"});
  EXPECT_FLOAT_EQ(f.leftMargin, 0.02f);
  EXPECT_TRUE(f.isVisible());
  EXPECT_TRUE(Fakes().settings.values.isEmpty());
}

// The fault: a margin refused when its box was left was written to the
// settings all the same when the window closed ("4,500"), and read back at
// the next start as the default: the user's 17 was gone. However the window
// closes, a box holding a refused text keeps its last accepted value, in the
// window and in the settings; the same for a refused text typed and not yet
// left, and for the surface period, which the window keeps.
TEST_F(OptionsFormTest, RefusedBoxKeepsItsLastAcceptedValueHoweverTheWindowCloses) {
  struct Box {
    // Member pointers let one loop run over six margins and the period; a null `setting` marks the
    // period, which is on the Charts page.
    const char* setting;  // none for the period, which stays in the window
    QLineEdit* TOptionsForm::*edit;
    float TOptionsForm::*margin;
  };
  const Box boxes[] = {
      {"TopMargin", &TOptionsForm::PageTopEdit, &TOptionsForm::topMargin},
      {"BottomMargin", &TOptionsForm::PageBottomEdit, &TOptionsForm::bottomMargin},
      {"LeftMargin", &TOptionsForm::PageLeftEdit, &TOptionsForm::leftMargin},
      {"RightMargin", &TOptionsForm::PageRightEdit, &TOptionsForm::rightMargin},
      {"HorizMargin", &TOptionsForm::ChartHorizEdit, &TOptionsForm::horizMargin},
      {"VertMargin", &TOptionsForm::ChartVertEdit, &TOptionsForm::vertMargin},
      {nullptr, &TOptionsForm::PeriodEdit, nullptr},
  };
  enum class Close { Ok, CloseBox, Escape };
  const auto CloseBy = [](TOptionsForm& f, Close way, QWidget* focused) {
    switch (way) {
      case Close::Ok:
        f.OKBtn->click();
        break;
      case Close::CloseBox:
        f.close();
        break;
      case Close::Escape:
        QTest::keyClick(focused, Qt::Key_Escape);
        break;
    }
  };
  // Every box, every way of closing, and a refused text either left or still being typed: 42
  // rounds, each with a new form and an empty store.
  for (const Box& b : boxes)
    for (const Close way : {Close::Ok, Close::CloseBox, Close::Escape})
      for (const bool left : {true, false}) {
        // "4,500" is refused when left, with one message; "1,5" is typed but never left, so no
        // message appears before the close.
        const char* typed = left ? "4,500" : "1,5";
        SCOPED_TRACE(std::string(b.setting ? b.setting : "period") + ", '" + typed + "'" +
                     (left ? " left" : " not left") +
                     (way == Close::Ok         ? ", OK"
                      : way == Close::CloseBox ? ", close box"
                                               : ", Escape"));
        Fakes().settings.values.clear();
        form_.reset();
        TOptionsForm& f = Form();
        QLineEdit* edit = f.*b.edit;
        QWidget* page = b.margin ? f.PrintingSheet : f.ChartsSheet;
        f.show();
        f.PageControl1->setCurrentWidget(page);
        // 17 is typed, left and applied by OK on its own page, making 17 the last accepted value.
        TypeAndLeave(edit, "17");
        f.OKBtn->click();
        f.show();
        f.PageControl1->setCurrentWidget(page);
        Fakes().messages.shown.clear();
        edit->setFocus();
        Type(edit, typed);
        if (left) emit edit->editingFinished();
        if (way == Close::Ok) f.PageControl1->setCurrentWidget(f.ResultsSheet);  // OK applies only the page shown
        const std::size_t told = Fakes().messages.shown.size();
        // A left refusal gives one message; an unleft text gives none yet.
        EXPECT_EQ(told, left ? 1u : 0u);

        CloseBy(f, way, edit);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(Fakes().messages.shown.size(), told);  // nothing refused once more as the window goes
        EXPECT_EQ(edit->text(), "17");
        if (!b.margin) {
          EXPECT_EQ(f.SurfacePeriod(), 17);
          continue;
        }
        EXPECT_EQ(Fakes().settings.values[b.setting].toString(), "17");
        // 17 % held as 0.17, and read back from the store by a new form.
        EXPECT_FLOAT_EQ(f.*b.margin, 0.17f);
        TOptionsForm next;
        EXPECT_EQ((next.*b.edit)->text(), "17");
        EXPECT_FLOAT_EQ(next.*b.margin, 0.17f);
      }

  // The last accepted value, however it was accepted: stored at the start,
  // stepped to, applied, or typed and left (accepted, not applied) before the
  // box was left holding a refused text.
  enum class Accepted { Stored, Stepped, Applied, Left };
  // Four ways 17 becomes the last accepted top margin before "4,500" is left in the box, each
  // closed three ways.
  for (const Accepted how : {Accepted::Stored, Accepted::Stepped, Accepted::Applied, Accepted::Left})
    for (const Close way : {Close::Ok, Close::CloseBox, Close::Escape}) {
      const char* const hows[] = {"stored", "stepped", "applied", "typed and left"};
      SCOPED_TRACE(std::string(hows[static_cast<int>(how)]) + (way == Close::Ok         ? ", OK"
                                                               : way == Close::CloseBox ? ", close box"
                                                                                        : ", Escape"));
      // Only the Stored case stores 17; the others store 16 and reach 17 in the window.
      Fakes().settings.values = {{"TopMargin", how == Accepted::Stored ? "17" : "16"}};
      form_.reset();
      TOptionsForm& f = Form();
      f.show();
      f.PageControl1->setCurrentWidget(f.PrintingSheet);
      // One step up on the top margin's stepper turns 16 into 17.
      if (how == Accepted::Stepped) f.UpDown2->StepBy(1);
      if (how == Accepted::Applied) {
        Type(f.PageTopEdit, "17");
        f.ApplyBtnClick();
      }
      if (how == Accepted::Left) TypeAndLeave(f.PageTopEdit, "17");
      TypeAndLeave(f.PageTopEdit, "4,500");
      if (way == Close::Ok) f.PageControl1->setCurrentWidget(f.ResultsSheet);  // OK applies only the page shown
      CloseBy(f, way, f.PageTopEdit);
      EXPECT_FALSE(f.isVisible());
      EXPECT_EQ(f.PageTopEdit->text(), "17");
      EXPECT_EQ(Fakes().settings.values["TopMargin"].toString(), "17");
    }
}

TEST_F(OptionsFormTest, UpDownStepsBetween0And100) {
  TOptionsForm& f = Form();
  f.PageRightEdit->setText("99");
  // Steps clamp at the ends: 99 + 5 gives 100, 1 - 3 gives 0.
  f.UpDown4->StepBy(5);
  EXPECT_EQ(f.PageRightEdit->text(), "100");
  f.PageRightEdit->setText("1");
  f.UpDown4->StepBy(-3);
  EXPECT_EQ(f.PageRightEdit->text(), "0");
}

// ---------------------------------------------------------------- surface period

TEST_F(OptionsFormTest, SurfacePeriodThatIsNotAPositiveWholeNumberIsRefusedOnce) {
  TOptionsForm& f = Form();
  f.show();
  // Zero, negative, non-numeric, fractional and empty texts are all refused with the same message.
  for (const char* bad : {"0", "-3", "abc", "2.5", ""}) {
    Fakes().messages.shown.clear();
    TypeAndLeave(f.PeriodEdit, bad);
    ASSERT_EQ(Fakes().messages.shown.size(), 1u) << bad;
    EXPECT_EQ(Fakes().messages.shown[0].text, "The period must be a whole number of days above 0");
    EXPECT_EQ(Fakes().messages.shown[0].icon, MsgIcon::Error);
    // A refused period puts the last good text back, so leaving again finds no change and shows
    // nothing.
    EXPECT_EQ(f.PeriodEdit->text(), "20") << bad;
    EXPECT_EQ(f.SurfacePeriod(), 20) << bad;
    // Reading the period again later shows nothing more.
    emit f.PeriodEdit->editingFinished();
    EXPECT_EQ(f.SurfacePeriod(), 20);
    EXPECT_EQ(Fakes().messages.shown.size(), 1u) << bad;
  }
  Fakes().messages.shown.clear();
  TypeAndLeave(f.PeriodEdit, "45");
  EXPECT_EQ(f.SurfacePeriod(), 45);
  EXPECT_TRUE(Fakes().messages.shown.empty());
  // The period is part of the project, so taking 45 marks it changed.
  EXPECT_TRUE(f.changed);
}

// ---------------------------------------------------------------- landscape-unit names

CParSet ThreeUnits() {
  // The count is set before ResetLandscapeUnits, then the names are replaced.
  CParSet set;
  set.landscapeUnitCount = 3;
  set.ResetLandscapeUnits();
  set.landscapeShortNames = {"Arable", "Forest", "Moor"};
  set.landscapeLongNames = {"Arable land", "Forest", "Upland moor"};
  return set;
}

class OptionsNamesTest : public OptionsFormTest {
 protected:
  void SetUp() override {
    set = ThreeUnits();
    // The form reads the set through this callback at each FormShow; the page is made current so
    // Apply renames.
    Form().SetParSetSource([this] { return &set; });
    Form().FormShow();
    Form().PageControl1->setCurrentWidget(Form().LandscapeSheet);
  }
  QStringList Items(QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
  }
  CParSet set;
};

TEST_F(OptionsNamesTest, ListsShowTheUnitsWithNothingSelected) {
  TOptionsForm& f = Form();
  EXPECT_EQ(Items(f.ShortNameList), (QStringList{"Arable", "Forest", "Moor"}));
  EXPECT_EQ(Items(f.LongNameList), (QStringList{"Arable land", "Forest", "Upland moor"}));
  // No row is selected, yet the edits show the first unit's names.
  EXPECT_EQ(f.ShortNameList->currentRow(), -1);
  EXPECT_EQ(f.LongNameList->currentRow(), -1);
  EXPECT_EQ(f.ShortNameEdit->text(), "Arable");
  EXPECT_EQ(f.LongNameEdit->text(), "Arable land");
  // Leaving an edit while no entry is selected changes nothing.
  TypeAndLeave(f.ShortNameEdit, "Other");
  EXPECT_EQ(Items(f.ShortNameList), (QStringList{"Arable", "Forest", "Moor"}));
}

TEST_F(OptionsNamesTest, ApplyRenamesOnlyTheEditedUnitAndMarksTheSetChanged) {
  TOptionsForm& f = Form();
  // Selecting in either list selects the same row in the other and fills both edits.
  f.LongNameList->setCurrentRow(1);  // the user clicks the long name
  EXPECT_EQ(f.ShortNameList->currentRow(), 1);
  EXPECT_EQ(f.ShortNameEdit->text(), "Forest");
  TypeAndLeave(f.ShortNameEdit, "Wood");
  TypeAndLeave(f.LongNameEdit, "Mixed woodland");
  // An empty long name is refused, so "Mixed woodland" stays the one held.
  TypeAndLeave(f.LongNameEdit, "");  // an empty name is not taken
  EXPECT_TRUE(f.changed);
  EXPECT_EQ(set.landscapeShortNames[1], "Forest");  // only Apply passes names on
  EXPECT_FALSE(set.changed);

  f.ApplyBtn->click();
  EXPECT_EQ(set.landscapeShortNames, (std::vector<std::string>{"Arable", "Wood", "Moor"}));
  EXPECT_EQ(set.landscapeLongNames, (std::vector<std::string>{"Arable land", "Mixed woodland", "Upland moor"}));
  EXPECT_TRUE(set.changed);
}

TEST_F(OptionsNamesTest, ApplyWithoutARenameLeavesTheSetUnchanged) {
  TOptionsForm& f = Form();
  f.ShortNameList->setCurrentRow(2);
  // Typing the name the unit already has changes nothing, so Apply leaves the set unchanged.
  TypeAndLeave(f.ShortNameEdit, "Moor");
  f.ApplyBtn->click();
  EXPECT_FALSE(set.changed);
  // Apply on another page does not touch the names.
  f.ShortNameList->setCurrentRow(0);
  TypeAndLeave(f.ShortNameEdit, "Tilled");
  // With Results current, Apply does not pass the held rename "Tilled".
  f.PageControl1->setCurrentWidget(f.ResultsSheet);
  f.ApplyBtn->click();
  EXPECT_EQ(set.landscapeShortNames[0], "Arable");
}

TEST_F(OptionsNamesTest, NameEditsTakeAtMostTheirLengthAndNoDoubleQuote) {
  TOptionsForm& f = Form();
  // The short name holds at most 8 characters, the long name 40; a ninth or forty-first key is
  // dropped.
  Type(f.ShortNameEdit, "12345678");
  f.ShortNameEdit->insert("9");
  EXPECT_EQ(f.ShortNameEdit->text(), "12345678");
  f.ShortNameEdit->backspace();
  EXPECT_EQ(f.ShortNameEdit->text(), "1234567");

  Type(f.LongNameEdit, QString(40, 'x'));
  f.LongNameEdit->insert("y");
  EXPECT_EQ(f.LongNameEdit->text(), QString(40, 'x'));
  f.LongNameEdit->backspace();
  EXPECT_EQ(f.LongNameEdit->text().size(), 39);

  // A quote would be lost by the text parameter file, a character outside
  // its code page as well.
  Type(f.LongNameEdit, "ab");
  f.LongNameEdit->insert("\"");
  f.LongNameEdit->insert(QString::fromUtf8("\u4e2d"));
  EXPECT_EQ(f.LongNameEdit->text(), "ab");
  f.LongNameEdit->insert(QString::fromUtf8("\u00e9"));
  EXPECT_EQ(f.LongNameEdit->text(), QString::fromUtf8("ab\u00e9"));
}

// A name pasted with a line end or another control character that no file
// can hold was dropped without a word. It is now let into the edit and
// refused with a message when the edit is left; the unit keeps its name.
// A tab is still kept out of the edit.
TEST_F(OptionsNamesTest, ANamePastedWithAControlCharacterIsRefusedOnLeaving) {
  TOptionsForm& f = Form();
  const struct {
    QLineEdit* TOptionsForm::*edit;
    QString pasted;
    const char* says;
  } cases[] = {
      {&TOptionsForm::ShortNameEdit, "Bog\n", "The short name holds the control character \\x0A (in \"Bog\\x0A\")"},
      {&TOptionsForm::LongNameEdit, "Blanket\x1B bog",
       "The long name holds the control character \\x1B (in \"Blanket\\x1B\"), which the program cannot read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    Fakes().messages.shown.clear();
    QLineEdit* edit = f.*c.edit;
    // Row 2 selects Moor, whose names are restored after the refusal.
    f.ShortNameList->setCurrentRow(2);
    edit->selectAll();
    QApplication::clipboard()->setText(c.pasted);
    // Pasting bypasses key filtering, so the text lands whole, control character included.
    edit->paste();
    EXPECT_EQ(edit->text(), c.pasted);
    emit edit->editingFinished();
    ASSERT_EQ(Fakes().messages.shown.size(), 1u);
    EXPECT_TRUE(Fakes().messages.shown[0].text.startsWith(c.says)) << Fakes().messages.shown[0].text.toStdString();
    EXPECT_EQ(Fakes().messages.shown[0].icon, MsgIcon::Error);
    // The edit goes back to the unit's name and keeps the focus.
    EXPECT_EQ(edit->text(), c.edit == &TOptionsForm::ShortNameEdit ? "Moor" : "Upland moor");
    EXPECT_EQ(f.focusWidget(), edit);
  }
  EXPECT_EQ(Items(f.ShortNameList), (QStringList{"Arable", "Forest", "Moor"}));
  EXPECT_EQ(Items(f.LongNameList), (QStringList{"Arable land", "Forest", "Upland moor"}));

  Fakes().messages.shown.clear();
  QApplication::clipboard()->setText("Up\tland");
  f.LongNameEdit->selectAll();
  f.LongNameEdit->paste();
  // A tab is refused by the validator even when pasted, so the edit keeps its text and no message
  // appears.
  EXPECT_EQ(f.LongNameEdit->text(), "Upland moor");
  EXPECT_TRUE(Fakes().messages.shown.empty());
  f.ApplyBtn->click();
  EXPECT_FALSE(set.changed);
}

// A name read from an XML file may hold a line end, which that file keeps:
// passing through the edit leaves it as it is, until it is typed anew.
TEST_F(OptionsNamesTest, ANameTheSetHoldsWithALineEndStaysUntilTypedAnew) {
  // Set before FormShow so the lists hold the name with its line end.
  set.landscapeLongNames[1] = "Mixed\nwood";
  TOptionsForm& f = Form();
  f.FormShow();
  f.LongNameList->setCurrentRow(1);
  // Leaving an unchanged edit does not check it, so the stored line end raises no message.
  emit f.LongNameEdit->editingFinished();
  EXPECT_TRUE(Fakes().messages.shown.empty());
  TypeAndLeave(f.LongNameEdit, "Mixed woodland");
  f.ApplyBtn->click();
  EXPECT_EQ(set.landscapeLongNames[1], "Mixed woodland");
  EXPECT_TRUE(Fakes().messages.shown.empty());
}

TEST_F(OptionsFormTest, ShortNameListsArePaddedToTheUnitCount) {
  CParSet set = ThreeUnits();
  // Four units but one short name and no long ones: the lists show four rows, with empty names
  // filled in.
  set.landscapeUnitCount = 4;
  set.ResetLandscapeUnits();
  set.landscapeShortNames = {"Arable"};
  set.landscapeLongNames.clear();
  TOptionsForm& f = Form();
  f.SetParSetSource([&set] { return &set; });
  f.FormShow();
  EXPECT_EQ(f.ShortNameList->count(), 4);
  EXPECT_EQ(f.LongNameList->count(), 4);
  EXPECT_EQ(f.ShortNameList->item(0)->text(), "Arable");
  EXPECT_EQ(f.LongNameList->item(3)->text(), "");

  f.PageControl1->setCurrentWidget(f.LandscapeSheet);
  f.ShortNameList->setCurrentRow(3);
  TypeAndLeave(f.ShortNameEdit, "Bog");
  TypeAndLeave(f.LongNameEdit, "Blanket bog");
  f.ApplyBtn->click();
  // Apply pads both name vectors to the unit count before renaming row 3.
  EXPECT_EQ(set.landscapeShortNames, (std::vector<std::string>{"Arable", "", "", "Bog"}));
  EXPECT_EQ(set.landscapeLongNames, (std::vector<std::string>{"", "", "", "Blanket bog"}));
  EXPECT_TRUE(set.changed);
}

TEST_F(OptionsFormTest, NoParameterSetGivesEmptyLists) {
  TOptionsForm& f = Form();
  // A source returning null gives empty lists, and Apply touches nothing.
  f.SetParSetSource([] { return static_cast<CParSet*>(nullptr); });
  f.FormShow();
  f.PageControl1->setCurrentWidget(f.LandscapeSheet);
  EXPECT_EQ(f.ShortNameList->count(), 0);
  f.ApplyBtnClick();  // nothing to rename, nothing touched
  EXPECT_FALSE(f.ApplyBtn->isEnabled());
}

TEST_F(OptionsFormTest, RenamedUnitWithCommaAndBlanksSurvivesParAndXmlSaves) {
  std::shared_ptr<CStructure> network;
  CParSet set;
  std::string error;
  // The par file from the test data supplies a real set and network to write back.
  ASSERT_TRUE(set.ReadText(test::DataPath("par/catchment.par"), network, &error)) << error;
  ASSERT_GE(set.landscapeUnitCount, 2);

  TOptionsForm& f = Form();
  f.SetParSetSource([&set] { return &set; });
  f.FormShow();
  f.PageControl1->setCurrentWidget(f.LandscapeSheet);
  f.ShortNameList->setCurrentRow(1);
  // Leading and trailing blanks, a comma and a non-ASCII letter, all of which must come back
  // unchanged.
  const QString shortName = " a,b c ";
  const QString longName = QString::fromUtf8("  North slope, upper caf\u00e9 ");
  TypeAndLeave(f.ShortNameEdit, shortName);
  TypeAndLeave(f.LongNameEdit, longName);
  f.ApplyBtn->click();
  ASSERT_TRUE(set.changed);

  test::TempDir dir;
  const std::string par = dir.Path("renamed.par");
  ASSERT_TRUE(set.WriteText(par, *network, &error)) << error;
  CParSet fromPar;
  std::shared_ptr<CStructure> parNetwork = network;
  ASSERT_TRUE(fromPar.ReadText(par, parNetwork, &error)) << error;
  EXPECT_EQ(fromPar.landscapeShortNames, set.landscapeShortNames);
  EXPECT_EQ(fromPar.landscapeLongNames, set.landscapeLongNames);
  EXPECT_EQ(fromPar.landscapeUnitCount, set.landscapeUnitCount);

  const std::string xml = dir.Path("renamed.xml");
  ASSERT_TRUE(set.WriteXml(xml, *network, &error)) << error;
  CParSet fromXml;
  std::shared_ptr<CStructure> xmlNetwork;
  ASSERT_TRUE(fromXml.ReadXml(xml, xmlNetwork, &error)) << error;
  // The XML file keeps one name per unit, the long one.
  EXPECT_EQ(fromXml.landscapeLongNames, set.landscapeLongNames);

  // And the window shows them as typed when opened on the set read back.
  f.SetParSetSource([&fromPar] { return &fromPar; });
  f.FormShow();
  EXPECT_EQ(f.ShortNameList->item(1)->text(), shortName);
  EXPECT_EQ(f.LongNameList->item(1)->text(), longName);
}

// ---------------------------------------------------------------- y-axis limits

// A chart window as the options window sees it.
class FakeChartWindow : public QWidget, public AxisLimitWindow {
 public:
  // Each Chart is a key, a shown name, a minimum and a maximum: the combo lists the shown name,
  // and UserAxisMaximum looks a limit up by the key.
  FakeChartWindow(const QString& caption, std::vector<Chart> charts) : charts(std::move(charts)) {
    setWindowTitle(caption);
  }
  // Returns a copy, so the form sees a change to `charts` only when it asks again.
  std::vector<Chart> LimitCharts() const override { return charts; }
  void DrawUnderOptions() override {}
  std::vector<Chart> charts;
};

class OptionsAxisTest : public OptionsFormTest {
 protected:
  void SetUp() override {
    area.resize(800, 600);
    // Added last and made active, so the options window lists this window's charts.
    flows = new FakeChartWindow(
        "Time series",
        {{"Flow", "Flow", 0.0, 12.5}, {"DOC", "DOC", 0.0, 3.25}, {"Temp", "Water temperature", -4.0, 18.0}});
    other = new FakeChartWindow("Profiles", {{"Flow", "Flow", 0.0, 40.0}});
    area.addSubWindow(other)->show();
    area.addSubWindow(flows)->show();
    area.show();
    area.setActiveSubWindow(area.subWindowList().back());
    Form().SetMdiArea(&area);
    Form().FormShow();
  }
  void Choose(int index) {
    // setCurrentIndex does not emit activated, so the user's pick is sent by hand.
    Form().AxisUserCombo->setCurrentIndex(index);
    emit Form().AxisUserCombo->activated(index);
  }
  QMdiArea area;
  FakeChartWindow* flows;
  FakeChartWindow* other;
};

TEST_F(OptionsFormTest, UserDefinedLimitNeedsAnOpenChildWindow) {
  QMdiArea area;
  TOptionsForm& f = Form();
  f.SetMdiArea(&area);
  // With no open child window, a checked "User defined" falls back to automatic scaling and its
  // controls stay off.
  f.AxisUserRadio->setChecked(true);
  f.FormShow();
  EXPECT_FALSE(f.AxisUserRadio->isEnabled());
  EXPECT_TRUE(f.AxisAutoRadio->isChecked());
  EXPECT_FALSE(f.AxisUserCombo->isEnabled());
  EXPECT_FALSE(f.AxisUserEdit->isEnabled());
}

TEST_F(OptionsAxisTest, UserDefinedListsTheActiveWindowsCharts) {
  TOptionsForm& f = Form();
  EXPECT_TRUE(f.AxisUserRadio->isEnabled());
  f.AxisUserRadio->click();
  ASSERT_EQ(f.AxisUserCombo->count(), 3);
  // Items are "window caption: chart name", from the active window.
  EXPECT_EQ(f.AxisUserCombo->itemText(0), "Time series: Flow");
  EXPECT_EQ(f.AxisUserCombo->itemText(2), "Time series: Water temperature");
  EXPECT_EQ(f.AxisUserCombo->currentIndex(), 0);
  EXPECT_TRUE(f.AxisUserEdit->isEnabled());
  EXPECT_TRUE(f.Label1->isEnabled());
}

// The box showed the top of a chart chosen in the list to two digits
// ("3.2000" for 3.25), and that of the first chart to one decimal: each is
// written whole, by one rule, in the user's number format.
TEST_F(OptionsAxisTest, TheBoxShowsEveryChartsTopWhole) {
  TOptionsForm& f = Form();
  flows->charts[2].maximum = 0.055;
  struct Case {
    QLocale locale;
    int chart;  // -1: the first, shown as "User defined" is chosen
    const char* text;
  };
  const QLocale german(QLocale::German, QLocale::Germany);
  // -1 means the chart shown when "User defined" is clicked, the first; the German locale writes
  // the same top with a decimal comma.
  const Case cases[] = {{QLocale(), -1, "12.5"}, {QLocale(), 1, "3.25"}, {QLocale(), 2, "0.055"},
                        {QLocale(), 0, "12.5"},  {german, -1, "12,5"},   {german, 1, "3,25"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString() + ", chart " + std::to_string(c.chart));
    formstest::ScopedLocale locale(c.locale);
    if (c.chart < 0)
      f.AxisUserRadio->click();
    else
      Choose(c.chart);
    EXPECT_EQ(f.AxisUserEdit->text(), c.text);
  }
}

TEST_F(OptionsAxisTest, TypedLimitGoesToTheChosenChartWhereverItNowStands) {
  TOptionsForm& f = Form();
  f.AxisUserRadio->click();
  Choose(1);  // DOC
  // The window redraws with its charts in another order meanwhile.
  std::swap(flows->charts[0], flows->charts[1]);
  TypeAndLeave(f.AxisUserEdit, "7.5");
  EXPECT_EQ(f.UserAxisMaximum(flows, "DOC"), 7.5);
  EXPECT_EQ(f.UserAxisMaximum(flows, "Flow"), std::nullopt);
  // Limits belong to one window: the same key in another window has none.
  EXPECT_EQ(f.UserAxisMaximum(other, "DOC"), std::nullopt);
  EXPECT_TRUE(f.changed);
}

TEST_F(OptionsAxisTest, LeavingTheLimitUntouchedChangesNothing) {
  TOptionsForm& f = Form();
  f.AxisUserRadio->click();
  // The temperature top is shown rounded; leaving the box unmodified must not set a limit from
  // that text.
  Choose(2);  // shown rounded to two digits
  emit f.AxisUserEdit->editingFinished();
  EXPECT_EQ(f.UserAxisMaximum(flows, "Temp"), std::nullopt);
  EXPECT_TRUE(Fakes().messages.shown.empty());
}

TEST_F(OptionsAxisTest, LimitNotAboveTheMinimumFixesTheCurrentMaximum) {
  TOptionsForm& f = Form();
  f.AxisUserRadio->click();
  Choose(2);  // minimum -4, maximum 18
  // A limit at or below the minimum (-4) fixes the current maximum, 18, instead.
  TypeAndLeave(f.AxisUserEdit, "-4");
  EXPECT_EQ(f.UserAxisMaximum(flows, "Temp"), 18.0);
  // The box shows the top that holds, not the text that did not take.
  EXPECT_EQ(f.AxisUserEdit->text(), "18.0");
  // The limit is held as a float, so 0.1 comes back as 0.1f widened to double.
  TypeAndLeave(f.AxisUserEdit, "0.1");  // kept in single precision
  EXPECT_EQ(f.AxisUserEdit->text(), "0.1");
  EXPECT_EQ(f.UserAxisMaximum(flows, "Temp"), static_cast<double>(0.1f));
}

TEST_F(OptionsAxisTest, LimitThatIsNoNumberIsRefusedWithTheConversionMessage) {
  TOptionsForm& f = Form();
  f.AxisUserRadio->click();
  TypeAndLeave(f.AxisUserEdit, "lots");
  EXPECT_EQ(ShownTexts(), QStringList{"'lots' is not a valid floating point value"});
  EXPECT_EQ(f.UserAxisMaximum(flows, "Flow"), std::nullopt);
}

// The fault: "1E300" became +inf in single precision, and the axis ran from
// -inf to inf. A limit beyond single precision is refused like any bad number.
TEST_F(OptionsAxisTest, LimitBeyondSinglePrecisionIsRefusedWithTheConversionMessage) {
  TOptionsForm& f = Form();
  f.AxisUserRadio->click();
  // All lie beyond the float range, whose largest value is about 3.4028E38, so each is refused.
  for (const char* typed : {"1E300", "-1E300", "3.5E38"}) {
    SCOPED_TRACE(typed);
    Fakes().messages.shown.clear();
    TypeAndLeave(f.AxisUserEdit, typed);
    EXPECT_EQ(ShownTexts(), QStringList{QStringLiteral("'%1' is not a valid floating point value").arg(typed)});
    EXPECT_EQ(f.UserAxisMaximum(flows, "Flow"), std::nullopt);
  }
  Fakes().messages.shown.clear();
  TypeAndLeave(f.AxisUserEdit, "3.4E38");  // the largest still held
  EXPECT_TRUE(ShownTexts().isEmpty());
  EXPECT_EQ(f.UserAxisMaximum(flows, "Flow"), static_cast<double>(3.4E38f));
}

// The fault: the margin edits dropped every key but the digits, so a margin
// typed as "2,5" became 25 % and "-1" became 1 % without a word; and the
// axis limit refused a decimal comma where "." is the user's separator.
// Each refusal says why: "2,5" is a number but not a whole one, and "4,500"
// may hold a group separator (the axis limit read it as 4.5). The ambiguity
// advised readings the box then refused ("1,000" in a margin: 1000); it
// advises only those it takes, and says what it takes when it takes neither.
TEST_F(OptionsAxisTest, NumbersTypedIntoTheBoxesAreReadOrRefusedNeverChanged) {
  TOptionsForm& f = Form();
  f.show();
  f.AxisUserRadio->click();
  f.PageControl1->setCurrentWidget(f.PrintingSheet);
  struct Case {
    QLineEdit* edit;
    const char* typed;
    const char* refusal;  // empty: taken
  };
  const Case cases[] = {
      {f.PageLeftEdit, "2,5", "'2,5' is not a whole number: this box takes only whole numbers."},
      {f.PageLeftEdit, "-1", "Value must be in range 0 - 100"},
      {f.PageLeftEdit, "1e1", "You must enter a number"},
      {f.PageLeftEdit, "1,000", "'1,000' could be 1 or 1000: type 1 if you mean 1. Value must be in range 0 - 100"},
      {f.PageLeftEdit, "4,500",
       "'4,500' could be 4.5 or 4500. '4.5' is not a whole number: this box takes only whole numbers. Value must be "
       "in range 0 - 100"},
      {f.PageLeftEdit, "-1,000", "'-1,000' could be -1 or -1000. Value must be in range 0 - 100"},
      {f.PageLeftEdit, "12", ""},
      {f.AxisUserEdit, "0,5", ""},
      {f.AxisUserEdit, "1,5.0", "'1,5.0' is not a valid floating point value"},
      {f.AxisUserEdit, "4,500", "'4,500' could be 4.5 or 4500: type 4.5 or 4500, whichever you mean."},
      {f.PeriodEdit, "2,5", "The period must be a whole number of days above 0"},
      {f.PeriodEdit, "1,500",
       "'1,500' could be 1.5 or 1500: type 1500 if you mean 1500. The period must be a whole number of days above 0"},
      {f.PeriodEdit, "2,000", "'2,000' could be 2 or 2000: type 2 or 2000, whichever you mean."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Fakes().messages.shown.clear();
    c.edit->selectAll();
    // Real key clicks through the validator: the text must come through whole, neither changed nor
    // cut.
    QTest::keyClicks(c.edit, c.typed);
    EXPECT_EQ(c.edit->text(), c.typed);
    emit c.edit->editingFinished();
    EXPECT_EQ(ShownTexts(), *c.refusal ? QStringList{c.refusal} : QStringList{});
  }
  // Of the axis texts only "0,5" was taken; every period text was refused, so the period stays 20.
  EXPECT_EQ(f.UserAxisMaximum(flows, "Flow"), 0.5);
  EXPECT_EQ(f.SurfacePeriod(), 20);
  // The last margin taken was 12, which Apply makes 0.12.
  f.ApplyBtnClick();
  EXPECT_FLOAT_EQ(f.leftMargin, 0.12f);
}

// "Absolute maximums" fixed the tops where they stood, one reach's or one
// day's, cutting the others' values flat; "Automatic scaling" dropped the
// user's limits of the window active then, and only of that one.
TEST_F(OptionsAxisTest, AbsoluteAndAutomaticFixNoTopAndKeepTheUsersLimits) {
  TOptionsForm& f = Form();
  f.AxisUserRadio->click();
  // A limit of 30 on Flow in the active window.
  TypeAndLeave(f.AxisUserEdit, "30");
  ASSERT_EQ(f.UserAxisMaximum(flows, "Flow"), 30.0);

  f.FormShow();
  // "Absolute maximums" empties and disables the combo but keeps every limit for a later "User
  // defined".
  f.AxisMaxRadio->click();
  EXPECT_EQ(f.UserAxisMaximum(flows, "Flow"), 30.0);  // kept for "User defined" chosen again
  EXPECT_EQ(f.UserAxisMaximum(flows, "Temp"), std::nullopt);
  EXPECT_EQ(f.UserAxisMaximum(other, "Flow"), std::nullopt);
  EXPECT_FALSE(f.AxisUserCombo->isEnabled());
  EXPECT_EQ(f.AxisUserCombo->count(), 0);
  EXPECT_TRUE(f.ApplyBtn->isEnabled());

  f.FormShow();
  f.AxisAutoRadio->click();
  EXPECT_EQ(f.UserAxisMaximum(flows, "Flow"), 30.0);  // kept, though its window is active
  EXPECT_EQ(f.UserAxisMaximum(flows, "Temp"), std::nullopt);
  EXPECT_TRUE(f.ApplyBtn->isEnabled());
  // The axis scaling is outside the project, so it enables Apply without marking the project
  // changed.
  EXPECT_FALSE(f.changed);

  f.FormShow();
  f.AxisUserRadio->click();
  // Choosing "User defined" again shows the kept limit.
  EXPECT_EQ(f.AxisUserEdit->text(), "30.0");
}

TEST_F(OptionsAxisTest, ShowingWithUserDefinedCheckedListsTheChartsAgain) {
  TOptionsForm& f = Form();
  f.AxisUserRadio->click();
  f.reject();
  // Activating the profiles window before the next show must make the list follow it.
  area.setActiveSubWindow(area.subWindowList().front());
  f.FormShow();
  ASSERT_EQ(f.AxisUserCombo->count(), 1);
  EXPECT_EQ(f.AxisUserCombo->itemText(0), "Profiles: Flow");
}

TEST_F(OptionsAxisTest, LimitsOfAClosedWindowAreGone) {
  TOptionsForm& f = Form();
  f.AxisUserRadio->click();
  TypeAndLeave(f.AxisUserEdit, "30");
  ASSERT_EQ(f.UserAxisMaximum(flows, "Flow"), 30.0);
  const QWidget* closed = flows;
  // Deleting the sub window deletes its widget; the limit is looked up by the window's address,
  // which no longer has one.
  delete area.subWindowList().back();  // the window closes and frees itself
  EXPECT_EQ(f.UserAxisMaximum(closed, "Flow"), std::nullopt);
  f.FormShow();
  // The profiles window is still open, so "User defined" stays available.
  EXPECT_TRUE(f.AxisUserRadio->isEnabled());  // the other window is still open
}

}  // namespace
