// The general parameters dialog: values shown, stored on OK only when all
// are acceptable, untouched on Cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/FileText.h"
#include "dialogs/parname.h"
#include "platform/UpDown.h"
#include "support/OpenFixture.h"

using formstest::Fakes;

namespace {

class ParNameTest : public formstest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    auto set = std::make_unique<CParSet>();
    set->description = "Test set";
    set->timeSteps = 365;
    set->reachCount = 5;
    set->startDate = dateCl::Date(10, 1, 2003, 6, 30, 0);
    ws().parSet = std::move(set);
    form = ws().forms.ParNameForm;
  }
  CParSet& set() { return *ws().parSet; }

  // Runs the menu command with a script that fills the dialog and clicks.
  void Edit(const std::function<void()>& fill, QPushButton* TParNameForm::*button = &TParNameForm::Button1) {
    Fakes().dialogs.Add([this, fill, button](QDialog& dialog) {
      fill();
      QTest::mouseClick(form->*button, Qt::LeftButton);
      return dialog.result();
    });
    main->Parametersetname1Click();
  }

  TParNameForm* form = nullptr;
};

TEST_F(ParNameTest, ShowsTheSetAndOkWithoutChangesChangesNothingButTheTime) {
  Edit([this] {
    EXPECT_EQ(form->windowTitle(), "General parameters");
    EXPECT_EQ(form->Edit1->text(), "Test set");
    EXPECT_EQ(form->Edit2->text(), "365");
    EXPECT_EQ(form->Edit3->text(), "5");
    EXPECT_EQ(form->DateTimePicker1->date(), QDate(2003, 10, 1));
  });
  EXPECT_EQ(set().description, "Test set");
  EXPECT_EQ(set().timeSteps, 365);
  EXPECT_EQ(set().reachCount, 5);
  EXPECT_EQ(set().startDate.hour, 0);
  EXPECT_EQ(set().startDate.minute, 0);
  EXPECT_FALSE(set().changed);
  EXPECT_TRUE(Fakes().messages.shown.empty());
}

TEST_F(ParNameTest, OkStoresEveryValueAndMarksTheSetChanged) {
  Edit([this] {
    form->Edit1->setText("");
    form->Edit2->setText("20000");  // typed beyond the arrows' range: kept
    form->UpDown2->StepBy(1);
    form->DateTimePicker1->setDate(QDate(2004, 2, 29));
  });
  EXPECT_EQ(set().description, "");
  EXPECT_EQ(set().timeSteps, 20000);
  EXPECT_EQ(set().reachCount, 6);
  EXPECT_EQ(set().startDate.year, 2004);
  EXPECT_EQ(set().startDate.month, 2);
  EXPECT_EQ(set().startDate.day, 29);
  EXPECT_TRUE(set().changed);
}

TEST_F(ParNameTest, CancelStoresNothing) {
  Edit(
      [this] {
        form->Edit1->setText("Other");
        form->Edit2->setText("10");
      },
      &TParNameForm::Button2);
  EXPECT_EQ(set().description, "Test set");
  EXPECT_EQ(set().timeSteps, 365);
  EXPECT_FALSE(set().changed);
}

// Each refused value is explained, nothing is stored (not even the values
// before it), the boxes keep what was typed and the dialog stays open. A
// name pasted with a line end or another control character was stored as it
// stood, and the next save wrote a file the program then refused to read.
TEST_F(ParNameTest, RefusedValuesStoreNothing) {
  struct Case {
    const char* timeSteps;
    const char* reaches;
    const char* says;
    QString name = "Renamed";  // pasted into the name box
  };
  const Case cases[] = {
      {"abc", "5", "'abc' is not a number of time steps"},
      {"0", "5", "'0' is not a number of time steps"},
      {"-3", "5", "'-3' is not a number of time steps"},
      {"100", "0", "'0' is not a number of reaches"},
      {"100", "2.5", "'2.5' is not a number of reaches"},
      {"1,000", "5", "'1,000' could be 1 or 1000: type 1 or 1000, whichever you mean."},
      {"4,500", "5",
       "'4,500' could be 4.5 or 4500: type 4500 if you mean 4500. '4.5' is not a number of time steps: give a whole "
       "number above 0."},
      {"100", "4.500", "'4.500' is not a number of reaches"},  // "." is the decimal separator here
      {"100", "5", "The name holds the control character \\x0A (in \"Allt\\x0AMor\"), which the program cannot read",
       "Allt\nMor"},
      {"100", "5", "The name holds the control character \\x0D (in \"Allt\\x0DMor\")", "Allt\rMor"},
      {"100", "5", "The name holds the control character \\x1B (in \"Mor\\x1B\")", "Allt Mor\x1B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    Fakes().messages.shown.clear();
    int result = -1;
    Fakes().dialogs.Add([&](QDialog& dialog) {
      form->Edit1->selectAll();
      QApplication::clipboard()->setText(c.name);
      form->Edit1->paste();
      form->Edit2->setText(c.timeSteps);
      form->Edit3->setText(c.reaches);
      QTest::mouseClick(form->Button1, Qt::LeftButton);
      result = dialog.result();
      EXPECT_EQ(form->Edit1->text(), c.name);
      EXPECT_EQ(form->Edit2->text(), c.timeSteps);
      return QDialog::Rejected;
    });
    main->Parametersetname1Click();
    EXPECT_EQ(result, QDialog::Rejected);  // still open after OK
    ASSERT_EQ(Fakes().messages.shown.size(), 1u);
    EXPECT_EQ(Fakes().messages.shown[0].caption, "General parameters");
    EXPECT_TRUE(Fakes().messages.shown[0].text.contains(c.says)) << Fakes().messages.shown[0].text.toStdString();
    EXPECT_EQ(set().description, "Test set");
    EXPECT_EQ(set().timeSteps, 365);
    EXPECT_EQ(set().reachCount, 5);
    EXPECT_FALSE(set().changed);
  }
}

// The name box takes what the files hold back: a tab. A name read from an
// XML file may hold a line end, which that file keeps: the set stays
// editable, the name as it is until it is typed anew.
TEST_F(ParNameTest, ANameWithATabIsTakenAndALineEndTheSetHoldsStays) {
  Edit([this] {
    form->Edit1->selectAll();
    QApplication::clipboard()->setText("Allt\tMor");
    form->Edit1->paste();
  });
  EXPECT_EQ(set().description, "Allt\tMor");

  set().description = "Allt\nMor";
  Edit([this] { form->Edit2->setText("400"); });
  EXPECT_EQ(set().description, "Allt\nMor");
  EXPECT_EQ(set().timeSteps, 400);
  EXPECT_TRUE(Fakes().messages.shown.empty());
}

TEST_F(ParNameTest, TimeStepsStayWhileDrivingDataOrResultsAreLoaded) {
  for (int loaded = 0; loaded < 2; ++loaded) {
    SCOPED_TRACE(loaded);
    ws().inputSeries.series.clear();
    ws().calibrationResults.reset();
    if (loaded == 0)
      ws().inputSeries.series["1"].name = "1";
    else
      ws().calibrationResults =
          std::make_shared<CResultsGroup>(1u, 1, set(), std::make_shared<CStructure>(), 1u);
    Fakes().messages.shown.clear();
    Fakes().dialogs.Add([&](QDialog&) {
      form->Edit2->setText("400");
      QTest::mouseClick(form->Button1, Qt::LeftButton);
      return QDialog::Rejected;
    });
    main->Parametersetname1Click();
    ASSERT_EQ(Fakes().messages.shown.size(), 1u);
    EXPECT_TRUE(Fakes().messages.shown[0].text.contains(loaded == 0 ? "driving data are loaded" : "results are loaded"))
        << Fakes().messages.shown[0].text.toStdString();
    EXPECT_TRUE(Fakes().messages.shown[0].text.contains("365 time steps"));
    EXPECT_EQ(set().timeSteps, 365);

    // The other values may still change while the time steps stay.
    Edit([this] { form->Edit1->setText("Kept steps"); });
    EXPECT_EQ(set().description, "Kept steps");
    EXPECT_TRUE(set().changed);
    set().description = "Test set";
    set().changed = false;
  }
}

}  // namespace
