// The spatial time-series dialog: reach ids moved between the unassigned
// list and the chosen series by scripted clicks.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <map>
#include <QTest>

#include "CModel.h"
#include "support/OpenFixture.h"
#include "support/ExampleWorkspace.h"
#include "dialogs/SpatialTime.h"

using formstest::Fakes;

namespace {

class SpatialTimeTest : public formstest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    auto set = std::make_unique<CParSet>();
    for (const char* id : {"7", "3", "12", "101", "20", "R9"}) set->reachPars[id] = CReachPar();
    set->reachCount = 6;
    ws().parSet = std::move(set);
    form = ws().forms.SpatialTimeForm;
  }

  void AddSeries(const std::string& name, std::vector<std::string> assigned = {}) {
    CInputSeries& s = ws().inputSeries.series[name];
    s.name = name;
    s.fileName = "/data/" + name;
    s.columnNames = std::move(assigned);
  }
  std::vector<std::string> Assigned(const std::string& name) { return ws().inputSeries.series[name].columnNames; }
  QStringList Src() const { return TSpatialTimeForm::Entries(form->SrcList); }
  QStringList Dst() const { return TSpatialTimeForm::Entries(form->DstList); }
  void Select(QListWidget* list, const QStringList& ids) {
    list->clearSelection();
    for (int i = 0; i < list->count(); ++i)
      if (ids.contains(list->item(i)->text())) list->item(i)->setSelected(true);
  }

  TSpatialTimeForm* form = nullptr;
};

TEST_F(SpatialTimeTest, ShowingListsTheSeriesAndEveryUnassignedReachInIdOrder) {
  AddSeries("/data/north.dat", {"101"});
  AddSeries("/data/south.dat");
  form->FormShow();
  EXPECT_EQ(form->windowTitle(), "Spatially distributed time series");
  ASSERT_EQ(form->SpatialCombo->count(), 2);
  EXPECT_EQ(form->SpatialCombo->itemText(0), "north.dat");
  EXPECT_EQ(form->SpatialCombo->itemText(1), "south.dat");
  // Whole numbers by value (20 before 101), the one that is no number last;
  // 101 is assigned already and so not offered.
  EXPECT_EQ(Src(), (QStringList{"3", "7", "12", "20", "R9"}));
  EXPECT_EQ(Dst(), QStringList{"101"});
  EXPECT_TRUE(form->IncludeBtn->isEnabled());
  EXPECT_TRUE(form->ExcludeBtn->isEnabled());
}

// Moves both ways by clicks; the chosen series' list follows the right-hand
// list after every move, and the other series keeps its own.
TEST_F(SpatialTimeTest, MovesBothWaysWriteTheChosenSeries) {
  AddSeries("a", {"20"});
  AddSeries("b", {"101"});
  form->FormShow();

  Select(form->SrcList, {"12", "3", "7"});
  QTest::mouseClick(form->IncludeBtn, Qt::LeftButton);
  EXPECT_EQ(Dst(), (QStringList{"3", "7", "12", "20"}));
  EXPECT_EQ(Assigned("a"), (std::vector<std::string>{"3", "7", "12", "20"}));
  EXPECT_EQ(Src(), QStringList{"R9"});
  EXPECT_TRUE(form->SrcList->item(0)->isSelected());

  Select(form->DstList, {"7", "20"});
  QTest::mouseClick(form->ExcludeBtn, Qt::LeftButton);
  EXPECT_EQ(Src(), (QStringList{"7", "20", "R9"}));
  EXPECT_EQ(Assigned("a"), (std::vector<std::string>{"3", "12"}));

  // The other series shows its own list in stored order; the left list stays.
  form->SpatialCombo->setCurrentIndex(1);
  EXPECT_EQ(Dst(), QStringList{"101"});
  EXPECT_EQ(Src(), (QStringList{"7", "20", "R9"}));
  QTest::mouseClick(form->IncAllBtn, Qt::LeftButton);
  EXPECT_EQ(Dst(), (QStringList{"101", "7", "20", "R9"}));  // appended, not sorted
  EXPECT_TRUE(Src().isEmpty());
  EXPECT_FALSE(form->IncludeBtn->isEnabled());
  EXPECT_FALSE(form->IncAllBtn->isEnabled());
  EXPECT_EQ(Assigned("b"), (std::vector<std::string>{"101", "7", "20", "R9"}));

  QTest::mouseClick(form->ExAllBtn, Qt::LeftButton);
  EXPECT_TRUE(Assigned("b").empty());
  EXPECT_FALSE(form->ExcludeBtn->isEnabled());
  EXPECT_EQ(Assigned("a"), (std::vector<std::string>{"3", "12"}));

  // Shown again, the left list is made from the series' lists as they stand.
  form->FormShow();
  EXPECT_EQ(Src(), (QStringList{"7", "20", "101", "R9"}));
}

TEST_F(SpatialTimeTest, NothingCanBeMovedWithoutSeries) {
  form->FormShow();
  EXPECT_EQ(form->SpatialCombo->count(), 0);
  EXPECT_EQ(Src().size(), 6);
  for (QToolButton* b : {form->IncludeBtn, form->IncAllBtn, form->ExcludeBtn, form->ExAllBtn})
    EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
  form->IncAllBtnClick();  // even called directly, nothing moves
  EXPECT_EQ(Src().size(), 6);
  EXPECT_TRUE(Dst().isEmpty());
}

TEST_F(SpatialTimeTest, MenuCommandShowsTheDialogAndMarksAssignmentsUnsaved) {
  AddSeries("a");
  AddSeries("b");
  Fakes().dialogs.Add([this](QDialog& dialog) {
    EXPECT_EQ(&dialog, form);
    Select(form->SrcList, {"3"});
    QTest::mouseClick(form->IncludeBtn, Qt::LeftButton);
    QTest::mouseClick(form->OKBtn, Qt::LeftButton);
    return dialog.result();
  });
  main->Spatial1Click();
  EXPECT_EQ(Assigned("a"), std::vector<std::string>{"3"});
  EXPECT_FALSE(main->spatialSeriesSaved);
}

// The lists show the series each reach runs on: its assignment first, else
// the series that bears its id; only reaches without either are unassigned.
TEST_F(SpatialTimeTest, ListsShowTheSeriesTheRunUses) {
  AddSeries("3");
  AddSeries("7");
  AddSeries("north", {"12", "3"});  // 3 is assigned away from its namesake
  form->FormShow();
  EXPECT_EQ(Src(), (QStringList{"20", "101", "R9"}));
  const std::map<QString, QStringList> shown = {{"3", {}}, {"7", {"7"}}, {"north", {"12", "3"}}};
  for (int i = 0; i < form->SpatialCombo->count(); ++i) {
    form->SpatialCombo->setCurrentIndex(i);
    const QString name = form->SpatialCombo->itemText(i);
    EXPECT_EQ(Dst(), shown.at(name)) << name.toStdString();
    for (const QString& id : Dst())
      EXPECT_EQ(CModel::DrivingDataOf(ws().inputSeries, id.toStdString()), ws().inputSeries.Get(name.toStdString()));
  }
  for (const QString& id : Src()) EXPECT_FALSE(CModel::DrivingDataOf(ws().inputSeries, id.toStdString()));

  // Moved to another series, a reach runs on that one.
  form->SpatialCombo->setCurrentIndex(2);  // north
  Select(form->SrcList, {"20"});
  QTest::mouseClick(form->IncludeBtn, Qt::LeftButton);
  EXPECT_EQ(CModel::DrivingDataOf(ws().inputSeries, "20"), ws().inputSeries.Get("north"));
}

// The example's one series per reach: every reach shows under its own
// series, and a look at the dialog changes nothing, so the exit asks nothing
// about assignments.
TEST(SpatialTimeExample, OpeningAndClosingWithoutAChangeChangesNothing) {
  auto main = std::make_unique<Tosko98form>();
  CreateSharedWindows(*main);
  formstest::LoadExample(main->workspace);
  Workspace& ws = main->workspace;
  ASSERT_EQ(ws.inputSeries.series.size(), 5u);
  TSpatialTimeForm* form = ws.forms.SpatialTimeForm;
  Fakes().dialogs.Add([form](QDialog& dialog) {
    EXPECT_TRUE(TSpatialTimeForm::Entries(form->SrcList).isEmpty());
    for (int i = 0; i < form->SpatialCombo->count(); ++i) {
      form->SpatialCombo->setCurrentIndex(i);
      EXPECT_EQ(TSpatialTimeForm::Entries(form->DstList), QStringList{form->SpatialCombo->itemText(i)});
    }
    QTest::mouseClick(form->OKBtn, Qt::LeftButton);
    return dialog.result();
  });
  main->Spatial1Click();
  EXPECT_TRUE(main->spatialSeriesSaved);
  for (const auto& [name, series] : ws.inputSeries.series) EXPECT_TRUE(series.columnNames.empty()) << name;
  EXPECT_TRUE(main->FormClose());
  for (const auto& shown : Fakes().messages.shown) EXPECT_NE(shown.caption, "Unsaved spatial time series file");
}

TEST(SpatialTimeOrder, ReachIdsSortByWholeNumberThenText) {
  QStringList ids{"R2", "105", "10", "7", "007x", "R10", "3"};
  TSpatialTimeForm::SortReachNames(ids);
  EXPECT_EQ(ids, (QStringList{"3", "7", "10", "105", "007x", "R10", "R2"}));
}

}  // namespace
