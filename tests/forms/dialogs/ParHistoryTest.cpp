// The parameter history windows: the list of stored sets, the change log
// and the revert.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

#include "app/Log.h"
#include "support/ExampleProjectFixture.h"
#include "support/OpenFixture.h"
#include "support/ReadableCharts.h"
#include "support/ParEditTestFixture.h"
#include "editors/ReachParEdit.h"
#include "editors/SubParEdit.h"
#include "dialogs/ParHistoryLog.h"
#include "dialogs/ParameterHistory.h"

using formstest::Fakes;
using platform::MsgAnswer;

namespace {

// SetWith builds a stored set whose defaults (reaches "1" and "2", three landscape units) match
// SetUp's "Current" set. Only a test that passes other reach ids or another unit count gets a set
// of another network. reachCount follows the size of the id list, and succeeded decides the Status
// column.
CParSet SetWith(const std::string& description, std::vector<std::string> log = {},
                std::vector<std::string> reaches = {"1", "2"}, int units = 3, bool succeeded = true) {
  CParSet set;
  set.runSucceeded = succeeded;
  set.description = description;
  set.landscapeUnitCount = units;
  for (const std::string& id : reaches) set.reachPars[id] = CReachPar();
  set.reachCount = static_cast<int>(reaches.size());
  set.changeLog = std::move(log);
  return set;
}

// The workspace holds the current set "Current" and three stored runs. history is the form kept in
// ws().forms, and it is shown only when a test calls Parameterhistory1Click.
class ParHistoryTest : public formstest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ws().parSet = std::make_unique<CParSet>(SetWith("Current"));
    // Three runs; the history labels them Version 1 to 3.
    ws().parHistory.Add(SetWith("first", {"changed a", "changed b"}), "Calibration", dateCl::Date(3, 1, 2026, 9, 5, 3));
    // The one failed run, and the one of type Scenario, so the list shows a single "Failed" row.
    // Its change log is empty.
    ws().parHistory.Add(SetWith("second", {}, {"1", "2"}, 3, false), "Scenario", dateCl::Date(3, 1, 2026, 14, 5, 9));
    ws().parHistory.Add(SetWith("third"), "Calibration", dateCl::Date(3, 1, 2026, 23, 59, 0));
    history = ws().forms.frmParameterHistory;
  }
  // Row 0 is the newest run, so Cell(0, 0) names the latest version.
  QString Cell(int row, int column) const { return history->sgParHistory->item(row, column)->text(); }
  // Selects a whole row. View log and revert act on the selected row.
  void Choose(int row) { history->sgParHistory->selectRow(row); }

  TfrmParameterHistory* history = nullptr;
};

TEST_F(ParHistoryTest, ListShowsNewestFirstWithTimeTypeAndStatus) {
  main->Parameterhistory1Click();
  EXPECT_TRUE(history->isVisible());
  QTableWidget* grid = history->sgParHistory;
  ASSERT_EQ(grid->rowCount(), 3);
  ASSERT_EQ(grid->columnCount(), 4);
  QStringList headers;
  for (int c = 0; c < 4; ++c) headers << grid->horizontalHeaderItem(c)->text();
  EXPECT_EQ(headers, (QStringList{"Set name", "Run time", "Type", "Status"}));
  EXPECT_EQ(grid->columnWidth(0), 165);
  // The rows run from the newest Add to the oldest. Times show without zero padding, so the run at
  // 9:05:03 reads "9:5:3".
  const QStringList rows[] = {{"Version 3", "23:59:0", "Calibration", "Succeeded"},
                              {"Version 2", "14:5:9", "Scenario", "Failed"},
                              {"Version 1", "9:5:3", "Calibration", "Succeeded"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(Cell(r, c), rows[r][c]) << r << "," << c;

  // A run made while the window is open shows at its next showing.
  ws().parHistory.Add(SetWith("fourth"), "Scenario");
  // The list is built when the window is shown, so it is hidden first and the menu command shows
  // it anew.
  history->hide();
  main->Parameterhistory1Click();
  EXPECT_EQ(grid->rowCount(), 4);
  EXPECT_EQ(Cell(0, 0), "Version 4");
}

// The window could be made so narrow that the grid's last headings were out
// of view behind its scroll bar.
TEST_F(ParHistoryTest, AtItsLeastSizeEveryColumnHeadingIsInViewAndWhole) {
  main->Parameterhistory1Click();
  // expandedTo takes the larger of each dimension, so this is the least size the window can take.
  history->resize(history->minimumSize().expandedTo(history->minimumSizeHint()));
  // Lets pending layout passes finish, so the header geometry reflects the new size.
  formstest::SettleLayout();
  QHeaderView& header = *history->sgParHistory->horizontalHeader();
  // Each section's right edge, its viewport position plus its size, must lie within the viewport.
  // The message names the heading and the window width.
  for (int c = 0; c < header.count(); ++c)
    EXPECT_LE(header.sectionViewportPosition(c) + header.sectionSize(c), header.viewport()->width())
        << header.model()->headerData(c, Qt::Horizontal).toString().toStdString() << " at least width "
        << history->width();
  // CutGridTexts lists grid texts shown cut short; an empty list means none is.
  EXPECT_EQ(readable::CutGridTexts(*history), QStringList());
}

TEST_F(ParHistoryTest, LogViewShowsTheStoredChangeLog) {
  main->Parameterhistory1Click();
  TfrmParHistoryLog* log = ws().forms.frmParHistoryLog;
  QString shown;
  // Stands in for the modal log dialog. It checks that the log form was the one shown, records its
  // text and returns Accepted, so no user is needed.
  auto capture = [&](QDialog& dialog) {
    EXPECT_EQ(&dialog, log);
    shown = log->reLog->toPlainText();
    return int(QDialog::Accepted);
  };
  // Row 2 is Version 1, the oldest run, whose two log entries appear joined by a line end.
  Choose(2);
  Fakes().dialogs.Add(capture);
  QTest::mouseClick(history->btnViewLog, Qt::LeftButton);
  EXPECT_EQ(shown, "changed a\nchanged b");
  EXPECT_TRUE(log->reLog->isReadOnly());

  // Row 0 is Version 3, stored with an empty log, so the placeholder text shows. A handler is
  // added before each click because the log dialog is shown once per click.
  Choose(0);
  Fakes().dialogs.Add(capture);
  QTest::mouseClick(history->btnViewLog, Qt::LeftButton);
  EXPECT_EQ(shown, "No events to display.");
}

TEST_F(ParHistoryTest, RevertReplacesTheSetLogsAndHides) {
  main->Parameterhistory1Click();
  // Row 1 is Version 2, the failed run; reverting to it is still allowed.
  Choose(1);
  const QString name = Cell(1, 0);
  QTest::mouseClick(history->Button1, Qt::LeftButton);
  EXPECT_TRUE(Fakes().messages.shown.empty());  // the current set is unchanged: no question
  // The reverted set takes the list's name ("Version 2"), not the stored description "second".
  EXPECT_EQ(QString::fromStdString(ws().parSet->description), name);
  EXPECT_TRUE(ws().forms.LogForm->Lines().contains("Reverted to parameter set with name '" + name + "'"));
  EXPECT_FALSE(history->isVisible());
}

TEST_F(ParHistoryTest, UnsavedSetIsKeptWhenTheAnswerIsNo) {
  // With the current set marked changed, revert asks before discarding it.
  ws().parSet->changed = true;
  main->Parameterhistory1Click();
  Choose(1);
  Fakes().messages.Answer(MsgAnswer::No);
  QTest::mouseClick(history->Button1, Qt::LeftButton);
  ASSERT_EQ(Fakes().messages.shown.size(), 1u);
  EXPECT_EQ(Fakes().messages.shown[0].caption, "Unsaved Parameters");
  EXPECT_EQ(Fakes().messages.shown[0].text,
            "The current parameter set has not been saved. If you revert to a previous parameter set, you will lose "
            "these changes.\r\n\r\nDo you still want to revert?");
  EXPECT_EQ(ws().parSet->description, "Current");
  EXPECT_TRUE(history->isVisible());

  // The same row reverted again with Yes. changed is cleared because the set now matches the
  // stored one.
  Fakes().messages.Answer(MsgAnswer::Yes);
  QTest::mouseClick(history->Button1, Qt::LeftButton);
  EXPECT_EQ(ws().parSet->description, "Version 2");
  EXPECT_FALSE(ws().parSet->changed);
}

// A stored set made for another network or other landscape units would
// leave the results and editors out of step with it: refused.
TEST_F(ParHistoryTest, RevertToASetOfAnotherNetworkIsRefused) {
  // Each case pairs a stored set with a word the refusal message must contain.
  struct Case {
    CParSet stored;
    const char* says;
  };
  const Case cases[] = {
      {SetWith("other reaches", {}, {"1", "3"}), "reaches"},
      {SetWith("other units", {}, {"1", "2"}, 5), "landscape units"},
  };
  // Each case is added as the newest run, so after the window is reshown Choose(0) selects it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    ws().parHistory.Add(c.stored, "Calibration");
    history->hide();
    main->Parameterhistory1Click();
    Choose(0);
    // Cleared so that only this case's message is counted.
    Fakes().messages.shown.clear();
    QTest::mouseClick(history->Button1, Qt::LeftButton);
    ASSERT_EQ(Fakes().messages.shown.size(), 1u);
    EXPECT_TRUE(Fakes().messages.shown[0].text.contains(c.says)) << Fakes().messages.shown[0].text.toStdString();
    EXPECT_EQ(ws().parSet->description, "Current");
    EXPECT_TRUE(history->isVisible());
  }
}

// The open reach and sub-catchment editors show the reverted set at once:
// an edit made after the revert must start from its values, not the old ones.
TEST(ParHistoryRevert, OpenReachAndSubCatchmentEditorsShowTheRevertedValues) {
  // Uses the example project rather than the fixture, so the set has real reach and sub-catchment
  // parameters and the editors have items to show.
  auto main = formstest::MainWithExample();
  Workspace& ws = main->workspace;
  main->EditParReachClick();
  main->EditParSubClick();
  TReachParEditForm& reaches = *main->reachParEditForm;
  TSubParEditForm& subs = *main->subParEditForm;
  // The items each editor shows. The changed values go into exactly these, so the boxes on screen
  // must change.
  const std::string reachShown = reaches.Chooser().currentReach.id;
  const std::string subShown = subs.Chooser().currentReach.id;
  constexpr int kWidth = CReachPar::Param::Width;
  constexpr int kArea = CSubPar::Param::Area;

  // A copy of the current set, so reaches and units match and the revert is not refused. Only the
  // two values set below differ.
  CParSet stored = *ws.parSet;
  stored.reachPars.at(reachShown).parameters.Value(kWidth) = 12.5;
  stored.subPars.at(subShown).parameters.Value(kArea) = 987.0;
  ws.parHistory.Add(stored, "Calibration");
  // Before the revert the box does not show 12.5, so the later check shows that the editor was
  // updated.
  EXPECT_NE(reaches.Core().Box(kWidth)->text(), "12.5");

  main->Parameterhistory1Click();
  TfrmParameterHistory* history = ws.forms.frmParameterHistory;
  // Row 0 is the run just added.
  history->sgParHistory->selectRow(0);
  QTest::mouseClick(history->Button1, Qt::LeftButton);
  ASSERT_EQ(ws.parSet->reachPars.at(reachShown).parameters.GetValue(kWidth), 12.5);

  // Both the editors' working copies and their boxes take the reverted values; 987.0 is shown as
  // "987".
  EXPECT_EQ(reaches.workingPars.at(reachShown).parameters.GetValue(kWidth), 12.5);
  EXPECT_EQ(reaches.Core().Box(kWidth)->text(), "12.5");
  EXPECT_EQ(subs.workingPars.at(subShown).parameters.GetValue(kArea), 987.0);
  EXPECT_EQ(subs.Core().Box(kArea)->text(), "987");
  // The editors treat the reverted values as unedited.
  EXPECT_FALSE(reaches.Core().modified);
  EXPECT_FALSE(subs.Core().modified);
}

}  // namespace
