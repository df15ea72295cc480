/*
 * Builds a fixed-size, always-on-top tool window with one centred label and shows or hides it
 * through the platform dialog runner. Both calls then process pending events, so the window
 * paints, or the windows under it repaint, before the caller's long work goes on.
 */
#include "app/MessageForm.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/DialogRunner.h"
#include "platform/Services.h"

TMessageForm::TMessageForm(Workspace&, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("MessageForm"));
  setWindowTitle(QStringLiteral("Please wait"));
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
  setFixedSize(kClientWidth, kClientHeight);
  // Takes no input: it only tells the user to wait.
  setEnabled(false);
  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(this);
  Label1->setAlignment(Qt::AlignCenter);
  layout->addWidget(Label1);
}

void TMessageForm::SetMessage(const QString& text) { Label1->setText(text); }

void TMessageForm::ShowMessage(const QString& text) {
  SetMessage(text);
  if (parentWidget()) {
    const QRect owner = parentWidget()->window()->frameGeometry();
    // Moves the top-left corner so that the window's own centre lands on the centre of the owner's
    // frame.
    move(owner.center() - rect().center());
  }
  platform::services().dialogs->ShowWait(*this);
  QCoreApplication::processEvents();
}

void TMessageForm::HideMessage() {
  platform::services().dialogs->HideWait(*this);
  QCoreApplication::processEvents();
}
