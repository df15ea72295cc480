// The "Please wait" window: one line of text shown while a long command
// works (initialising a calibration, saving results or a project).
#pragma once

#include <QDialog>

class QLabel;
class Workspace;

class TMessageForm : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 333;
  static constexpr int kClientHeight = 90;

  explicit TMessageForm(Workspace& workspace, QWidget* parent = nullptr);

  void SetMessage(const QString& text);
  // Shows the window and lets it paint before the caller's long work.
  void ShowMessage(const QString& text);
  // Hides it and lets the windows under it repaint.
  void HideMessage();

  QLabel* Label1 = nullptr;
};
