// A dialog that fills its controls afresh (FormShow) before every show.
// ShowModal fills it and then runs it through the dialog runner, so that a
// scripted runner meets it filled; shown any other way, it fills itself as
// it appears.
#pragma once

#include <QDialog>

namespace platform {

class PreparedDialog : public QDialog {
  Q_OBJECT
 public:
  using QDialog::QDialog;

  // The result of the modal show.
  int ShowModal();
  virtual void FormShow() = 0;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool prepared_ = false;  // FormShow ran for the coming show
};

}  // namespace platform
