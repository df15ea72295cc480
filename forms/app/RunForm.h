// The run window: three progress bars advanced by the model run's callbacks
// and the "Stop Run!" button, which asks before setting the stop flag.
#pragma once

#include <QDialog>
#include <QString>

class Workspace;
class QFont;
class QLabel;
class QSize;
class QProgressBar;
class QPushButton;

class TRunForm : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 402;
  static constexpr int kClientHeight = 327;

  explicit TRunForm(Workspace& workspace, QWidget* parent = nullptr);

  // Sizes the bars for a run of the current parameter set and shows its
  // description; runs whenever the window is shown.
  void FormShow();
  // Shows the window over its parent, modal to the whole program, and
  // paints it at once.
  void ShowRun();

  // The run's callbacks: the reach bars back to 1 at each reach; one land or
  // one in-stream day done. The steps keep the windows painted and the stop
  // button live.
  void ResetProgress();
  void StepLandProgress();
  void StepHydroProgress();

  // Asks the stop question; Yes sets the stop flag.
  void RunCancelBtnClick();

  QLabel* RunFormLabel = nullptr;
  QLabel* ProLabel2 = nullptr;
  QLabel* ProLabel1 = nullptr;
  QLabel* ReachLabel = nullptr;
  QProgressBar* LandProgBar = nullptr;
  QProgressBar* pbHydro = nullptr;
  QProgressBar* pbTotal = nullptr;
  QPushButton* RunCancelBtn = nullptr;

 protected:
  // Escape presses the stop button instead of closing the window.
  void reject() override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Fits the heading again when its label changes size or font.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The heading as a label of `room` in `font` shows it, wrapped at blanks:
  // a word wider than the label cut to its width, and when the lines run
  // past the label's foot the last line that fits ending in "…".
  static QString FittedHeading(const QString& heading, const QFont& font, const QSize& room);
  void ShowHeading();

  Workspace& workspace_;
  QString heading_;  // the description's line, before it is fitted to the label
};
