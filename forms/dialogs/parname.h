// The general parameters dialog ("General parameters"): the name, run period
// and reach count of the current parameter set. OK stores the values only when
// all of them are acceptable; Cancel stores nothing.
#pragma once

#include "platform/PreparedDialog.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Workspace;

namespace platform {
class UpDown;
}

class TParNameForm : public platform::PreparedDialog {
  Q_OBJECT
 public:
  explicit TParNameForm(Workspace& workspace, QWidget* parent = nullptr);

  void FormShow() override;
  // OK: checks every value, then stores them and closes; a refused value is
  // explained and the dialog stays open.
  void Button1Click();

  static constexpr const char* kCaption = "General parameters";

  QGroupBox* NameGroup;
  QLineEdit* Edit1;
  QGroupBox* RunPeriodGroup;
  QLabel* Label1;
  QDateEdit* DateTimePicker1;
  QLabel* Label2;
  QLineEdit* Edit2;
  platform::UpDown* UpDown1;
  QLabel* Label3;
  QLineEdit* Edit3;
  platform::UpDown* UpDown2;
  QPushButton* Button1;
  QPushButton* Button2;

 private:
  Workspace& workspace_;
};
