/*
 * Builds the modal run dialog, sizes its bars from the current parameter set each time it is
 * shown, and advances them from the run's callbacks. Each day bar counts from 1 to steps + 1, so
 * it is full after exactly steps calls; the total bar also counts each reach's land and in-stream
 * passes. The heading is the parameter set's description, refitted to its label through the event
 * filter. Closing is refused, and Escape goes to the stop button, which sets workspace_.stopRun
 * only after a Yes.
 */
#include "app/RunForm.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QShowEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

#include "app/FileText.h"
#include "app/Workspace.h"
#include "TextFile.h"
#include "platform/Messages.h"
#include "platform/Services.h"

namespace {

constexpr QChar kHeadingEllipsis(0x2026);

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
  // Every bar counts from 1; FormShow sets the real maximum before a run.
  bar->setMinimum(1);
  bar->setMaximum(1);
  bar->setValue(1);
  bar->setTextVisible(false);
  bar->setFixedHeight(height);
  return bar;
}

void Step(QProgressBar* bar) {
  // The clamp stops the value from passing the maximum when the run makes more calls than FormShow
  // counted; QProgressBar would ignore an out-of-range value anyway.
  if (bar->value() < bar->maximum()) bar->setValue(bar->value() + 1);
}

}  // namespace

TRunForm::TRunForm(Workspace& workspace, QWidget* parent) : QDialog(parent), workspace_(workspace) {
  setObjectName(QStringLiteral("RunForm"));
  setWindowTitle(QStringLiteral("Model Running"));
  // CustomizeWindowHint with only WindowTitleHint leaves the title bar with no close or system
  // buttons.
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
  // The heading takes the room the bars leave, whatever its text: it is
  // fitted to the label, not the label to it.
  RunFormLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  RunFormLabel->installEventFilter(this);
  panelLayout->addWidget(RunFormLabel);
  layout->addWidget(panel, 1);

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
  // Also the default button, so Enter asks the stop question too.
  RunCancelBtn->setDefault(true);
  RunCancelBtn->setAutoDefault(true);
  layout->addWidget(RunCancelBtn, 0, Qt::AlignHCenter);
  connect(RunCancelBtn, &QPushButton::clicked, this, &TRunForm::RunCancelBtnClick);
}

void TRunForm::FormShow() {
  // Without a parameter set, the bars keep whatever range and values they last had.
  if (!workspace_.parSet) return;
  const CParSet& parSet = *workspace_.parSet;
  const int steps = parSet.timeSteps;
  LandProgBar->setMaximum(steps + 1);
  pbHydro->setMaximum(steps + 1);
  // For example, 365 steps over 4 reaches give a total maximum of 2921, which is one land step and
  // one in-stream step per day per reach.
  pbTotal->setMaximum(steps * 2 * parSet.reachCount + 1);
  for (QProgressBar* bar : {LandProgBar, pbHydro, pbTotal}) bar->setValue(1);
  // A line's worth, read as the caption reads it: the description may be as
  // long as its file, in the files' encoding.
  heading_ = platform::Messages::CapLine(FileText(std::string(textio::Trim(parSet.description))));
  ShowHeading();
}

void TRunForm::ShowHeading() {
  RunFormLabel->setText(FittedHeading(heading_, RunFormLabel->font(), RunFormLabel->contentsRect().size()));
}

bool TRunForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == RunFormLabel && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
    ShowHeading();
  return QDialog::eventFilter(watched, event);
}

QString TRunForm::FittedHeading(const QString& heading, const QFont& font, const QSize& room) {
  const QFontMetrics metrics(font);
  // A negative width from a label that has not been laid out yet counts as 0.
  const int width = std::max(room.width(), 0);
  // Word wrap leaves a word wider than the label running past its edge.
  const auto fitWords = [&](const QString& words) {
    QString fitted;
    // Splits the text into alternating runs of blanks and non-blanks. Blanks are kept as they are,
    // and each word is elided to the label width, so word wrap never meets a word too wide to
    // place.
    for (qsizetype at = 0; at < words.size();) {
      qsizetype end = at;
      const bool blank = words[at].isSpace();
      while (end < words.size() && words[end].isSpace() == blank) ++end;
      const QString run = words.mid(at, end - at);
      fitted += blank ? run : metrics.elidedText(run, Qt::ElideRight, width);
      at = end;
    }
    return fitted;
  };
  const auto height = [&](const QString& lines) {
    return metrics.boundingRect(QRect(0, 0, width, std::numeric_limits<int>::max() / 2), Qt::TextWordWrap, lines)
        .height();
  };
  QString text = fitWords(heading);
  // Lines past the label's foot are not drawn: the last that fits ends in "…".
  while (height(text) > room.height()) {
    qsizetype cut = text.size();
    while (cut > 0 && !text[cut - 1].isSpace()) --cut;  // the last word goes
    while (cut > 0 && text[cut - 1].isSpace()) --cut;
    // When cut is 0, a single word is left, and it stays even if it is still too tall.
    if (cut == 0) break;  // one line is all there is
    text = text.left(cut);
    // fitWords runs again because the added "…" can make the last word wider than the label. A
    // word already ending in "…" because it was elided gets no second one.
    if (!text.endsWith(kHeadingEllipsis)) text = fitWords(text + kHeadingEllipsis);
  }
  return text;
}

void TRunForm::ShowRun() {
  show();
  raise();
  // Paints now rather than on a later pass of the event loop, because the run lets events through
  // only in its step callbacks.
  repaint();
}

void TRunForm::ResetProgress() {
  LandProgBar->setValue(1);
  pbHydro->setValue(1);
}

void TRunForm::StepLandProgress() {
  Step(LandProgBar);
  Step(pbTotal);
  // processEvents lets painting and the stop button's click through while the run holds this
  // thread, so RunCancelBtnClick runs inside a step call.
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
  // No leaves the flag untouched.
  if (answer == platform::MsgAnswer::Yes) workspace_.stopRun = true;
}

// Escape reaches QDialog::reject; click() here runs the same question as pressing the button.
void TRunForm::reject() { RunCancelBtn->click(); }

void TRunForm::showEvent(QShowEvent* event) {
  // FormShow runs before the base showEvent, so the bars and heading are set before the window
  // first paints.
  FormShow();
  QDialog::showEvent(event);
}

void TRunForm::closeEvent(QCloseEvent* event) {
  // Only the run closes this window.
  event->ignore();
}
