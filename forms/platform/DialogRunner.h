// Runs modal dialogs and shows the "Please wait" windows, so that tests can
// answer the one and watch the other without a nested event loop.
#pragma once

class QDialog;
class QWidget;

namespace platform {

class DialogRunner {
 public:
  virtual ~DialogRunner() = default;
  // Runs the dialog modally; returns its result (QDialog::Accepted or
  // Rejected, or what the dialog's done() was given).
  virtual int Exec(QDialog& dialog) = 0;
  // Shows a window that stays up while a long command runs, painted at once.
  virtual void ShowWait(QWidget& window) = 0;
  virtual void HideWait(QWidget& window) = 0;
};

class QtDialogRunner : public DialogRunner {
 public:
  int Exec(QDialog& dialog) override;
  void ShowWait(QWidget& window) override;
  void HideWait(QWidget& window) override;
};

}  // namespace platform
