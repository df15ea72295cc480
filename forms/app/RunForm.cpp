#include "app/RunForm.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Workspace.h"
#include "TextFile.h"
#include "platform/Messages.h"
#include "platform/Services.h"

namespace {

QLabel* ProgressLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  font.setItalic(true);
  label->setFont(font);
  return label;
}

QProgressBar* ProgressBar(QWidget* parent, int height) {
  auto* bar = new QProgressBar(parent);
  bar->setMinimum(1);
  bar->setMaximum(1);
  bar->setValue(1);
  bar->setTextVisible(false);
  bar->setFixedHeight(height);
  return bar;
}

void Step(QProgressBar* bar) {
  if (bar->value() < bar->maximum()) bar->setValue(bar->value() + 1);
}

}  // namespace

TRunForm::TRunForm(Workspace& workspace, QWidget* parent) : QDialog(parent), workspace_(workspace) {
  setObjectName(QStringLiteral("RunForm"));
  setWindowTitle(QStringLiteral("Model Running"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
  setFixedSize(kClientWidth, kClientHeight);
  setCursor(Qt::BusyCursor);
  // While it is up, no other window takes input.
  setWindowModality(Qt::ApplicationModal);

  auto* layout = new QVBoxLayout(this);
  auto* panel = new QFrame(this);
  panel->setFrameShape(QFrame::StyledPanel);
  auto* panelLayout = new QVBoxLayout(panel);
  RunFormLabel = new QLabel(panel);
  RunFormLabel->setAlignment(Qt::AlignCenter);
  RunFormLabel->setWordWrap(true);
  QFont bold = RunFormLabel->font();
  bold.setBold(true);
  RunFormLabel->setFont(bold);
  panelLayout->addWidget(RunFormLabel);
  layout->addWidget(panel);

  ProLabel2 = ProgressLabel(QStringLiteral("Land phase"), this);
  LandProgBar = ProgressBar(this, 18);
  ProLabel1 = ProgressLabel(QStringLiteral("Instream"), this);
  pbHydro = ProgressBar(this, 18);
  ReachLabel = ProgressLabel(QStringLiteral("Total progress"), this);
  pbTotal = ProgressBar(this, 28);
  for (QWidget* w : {static_cast<QWidget*>(ProLabel2), static_cast<QWidget*>(LandProgBar),
                     static_cast<QWidget*>(ProLabel1), static_cast<QWidget*>(pbHydro),
                     static_cast<QWidget*>(ReachLabel), static_cast<QWidget*>(pbTotal)})
    layout->addWidget(w);

  RunCancelBtn = new QPushButton(QStringLiteral("Stop Run!"), this);
  RunCancelBtn->setFont(bold);
  RunCancelBtn->setStatusTip(QStringLiteral("Click to halt model run"));
  RunCancelBtn->setDefault(true);
  RunCancelBtn->setAutoDefault(true);
  layout->addWidget(RunCancelBtn, 0, Qt::AlignHCenter);
  connect(RunCancelBtn, &QPushButton::clicked, this, &TRunForm::RunCancelBtnClick);
}

void TRunForm::FormShow() {
  if (!workspace_.parSet) return;
  const CParSet& parSet = *workspace_.parSet;
  const int steps = parSet.timeSteps;
  LandProgBar->setMaximum(steps + 1);
  pbHydro->setMaximum(steps + 1);
  pbTotal->setMaximum(steps * 2 * parSet.reachCount + 1);
  for (QProgressBar* bar : {LandProgBar, pbHydro, pbTotal}) bar->setValue(1);
  // A line's worth: the description may be as long as its file.
  RunFormLabel->setText(
      platform::Messages::CapLine(QString::fromStdString(std::string(textio::Trim(parSet.description)))));
}

void TRunForm::ShowRun() {
  show();
  raise();
  repaint();
}

void TRunForm::ResetProgress() {
  LandProgBar->setValue(1);
  pbHydro->setValue(1);
}

void TRunForm::StepLandProgress() {
  Step(LandProgBar);
  Step(pbTotal);
  QCoreApplication::processEvents();
}

void TRunForm::StepHydroProgress() {
  Step(pbHydro);
  Step(pbTotal);
  QCoreApplication::processEvents();
}

void TRunForm::RunCancelBtnClick() {
  const platform::MsgAnswer answer =
      platform::services().messages->Show(QStringLiteral("Stop Model Run"),
                                          QStringLiteral("All run results will be lost!  Are you sure?"),
                                          platform::MsgIcon::None, platform::MsgButtons::YesNo);
  if (answer == platform::MsgAnswer::Yes) workspace_.stopRun = true;
}

void TRunForm::reject() { RunCancelBtn->click(); }

void TRunForm::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TRunForm::closeEvent(QCloseEvent* event) {
  // Only the run closes this window.
  event->ignore();
}
