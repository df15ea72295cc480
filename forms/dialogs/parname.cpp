/*
 * Edits the name, start date, time-step count and reach count of the workspace's current parameter
 * set. FormShow copies the stored values into the controls. On OK the checks run in a fixed order:
 * name, time steps, reaches, date, then whether the time-step count may change. The first refusal
 * is shown in an error box titled with the dialog's caption, and the dialog stays open. Only when
 * every check passes are all four values written, and the set is marked changed if any of them
 * differs.
 */
#include "dialogs/parname.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <optional>

#include "app/FileText.h"
#include "app/Workspace.h"
#include "platform/Messages.h"
#include "platform/NumberFormat.h"
#include "platform/Services.h"
#include "platform/UpDown.h"

namespace {

using platform::PositiveWhole;

// Every refusal is an error box with the dialog's own caption and a single OK button.
void Refuse(const QString& text) {
  platform::services().messages->Show(TParNameForm::kCaption, text, platform::MsgIcon::Error,
                                      platform::MsgButtons::Ok);
}

// Refuses the edit's text when it is no whole number above 0, saying why:
// a text that may hold a group separator ("4,500") as ambiguous, else `why`
// (the text in place of %1).
std::optional<int> CountIn(const QLineEdit* edit, const QString& why) {
  const std::optional<int> value = PositiveWhole(edit->text());
  // AmbiguityOf gets this test for the readings it tries: an acceptable reading gives an empty
  // text, an unacceptable one gives `why` with that reading. When AmbiguityOf reports nothing, the
  // message falls back to `why` filled with the raw text.
  const auto refusal = [&why](const QString& typed) { return PositiveWhole(typed) ? QString() : why.arg(typed); };
  if (!value) Refuse(platform::AmbiguityOf(edit->text(), refusal).value_or(why.arg(edit->text())));
  return value;
}

}  // namespace

TParNameForm::TParNameForm(Workspace& workspace, QWidget* parent) : PreparedDialog(parent), workspace_(workspace) {
  setObjectName("ParNameForm");
  setWindowTitle(kCaption);
  setFixedSize(281, 216);

  NameGroup = new QGroupBox("Name", this);
  NameGroup->setGeometry(8, 4, 265, 53);
  Edit1 = new QLineEdit(NameGroup);
  Edit1->setObjectName("Edit1");
  Edit1->setGeometry(12, 20, 241, 22);

  RunPeriodGroup = new QGroupBox("Run period", this);
  RunPeriodGroup->setGeometry(8, 62, 265, 110);
  Label1 = new QLabel("Start date", RunPeriodGroup);
  Label1->setGeometry(12, 24, 80, 16);
  DateTimePicker1 = new QDateEdit(RunPeriodGroup);
  DateTimePicker1->setObjectName("DateTimePicker1");
  DateTimePicker1->setCalendarPopup(true);
  // The date follows the user's locale in its short format.
  DateTimePicker1->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
  DateTimePicker1->setGeometry(100, 20, 153, 22);
  // A caption, a number box and its arrows on one row of the group.
  auto countRow = [this](QLabel*& label, const char* caption, QLineEdit*& box, const char* name,
                         platform::UpDown*& arrows, int top, int most) {
    label = new QLabel(caption, RunPeriodGroup);
    label->setGeometry(12, top + 4, 80, 16);
    box = new QLineEdit(RunPeriodGroup);
    box->setObjectName(name);
    box->setGeometry(100, top, 64, 22);
    // The arrows step the box between 1 and `most`; typing can still go beyond that range.
    arrows = new platform::UpDown(box, 1, most, RunPeriodGroup);
    arrows->setGeometry(165, top, 16, 22);
  };
  // Time steps may step up to 10000 and reaches up to 100, on rows at y = 50 and y = 80.
  countRow(Label2, "Timesteps", Edit2, "Edit2", UpDown1, 50, 10000);
  countRow(Label3, "Reaches", Edit3, "Edit3", UpDown2, 80, 100);

  Button1 = new QPushButton("OK", this);
  Button1->setObjectName("Button1");
  Button1->setDefault(true);
  Button1->setGeometry(116, 182, 75, 25);
  Button2 = new QPushButton("Cancel", this);
  Button2->setObjectName("Button2");
  Button2->setGeometry(198, 182, 75, 25);
  connect(Button1, &QPushButton::clicked, this, &TParNameForm::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TParNameForm::FormShow() {
  const CParSet* set = workspace_.parSet.get();
  // Without a parameter set the controls keep whatever they showed last.
  if (!set) return;
  Edit1->setText(FileText(set->description));
  // Shown as stored, even beyond the ranges the arrows step through.
  Edit2->setText(QString::number(set->timeSteps));
  Edit3->setText(QString::number(set->reachCount));
  DateTimePicker1->setDate(QDate(set->startDate.year, set->startDate.month, set->startDate.day));
}

void TParNameForm::Button1Click() {
  CParSet* set = workspace_.parSet.get();
  // Without a set there is nothing to store, so OK acts as Cancel.
  if (!set) {
    reject();
    return;
  }
  // Refused here rather than at the save; a name the set already holds (read
  // from a file) stays as it is until it is typed anew.
  const std::string description = FileBytes(Edit1->text());
  if (description != set->description) {
    // A non-empty result is the refusal to show.
    const QString unwritable = UnwritableText(Edit1->text(), "The name");
    if (!unwritable.isEmpty()) {
      Refuse(unwritable);
      Edit1->setFocus();
      return;
    }
  }
  // Time steps are checked before reaches, so only the first bad count is reported.
  const std::optional<int> timeSteps =
      CountIn(Edit2, "'%1' is not a number of time steps: give a whole number above 0.");
  if (!timeSteps) return;
  const std::optional<int> reaches =
      CountIn(Edit3, "'%1' is not a number of reaches: give a whole number above 0.");
  if (!reaches) return;
  const QDate picked = DateTimePicker1->date();
  if (!picked.isValid()) {
    Refuse("The start date is not a valid date.");
    return;
  }
  const bool inputsLoaded = !workspace_.inputSeries.series.empty();
  const bool resultsLoaded = workspace_.calibrationResults || workspace_.scenarioResults;
  // The reach count and date may change while data are loaded, but the time-step count may not.
  // Example: with driving data loaded, changing 365 to 730 is refused with "...while driving data
  // are loaded: they are sized for 365 time steps."
  if (*timeSteps != set->timeSteps && (inputsLoaded || resultsLoaded)) {
    Refuse(QString("The number of time steps cannot be changed while %1 loaded: they are sized for %2 time steps.")
               .arg(inputsLoaded && resultsLoaded ? "driving data and results are"
                    : inputsLoaded                ? "driving data are"
                                                  : "results are")
               .arg(set->timeSteps));
    return;
  }

  // dateCl::Date takes month, day and year in that order.
  const dateCl::Date start(picked.month(), picked.day(), picked.year());
  // Only year, month and day count toward the change test.
  const bool edited = description != set->description || *timeSteps != set->timeSteps ||
                      *reaches != set->reachCount || start.year != set->startDate.year ||
                      start.month != set->startDate.month || start.day != set->startDate.day;
  // All four values are written even when unchanged; changed is only ever set here, never cleared.
  set->description = description;
  set->timeSteps = *timeSteps;
  set->reachCount = *reaches;
  set->startDate = start;
  if (edited) set->changed = true;
  accept();
}
