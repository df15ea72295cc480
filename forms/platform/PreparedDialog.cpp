/*
 * ShowModal fills the dialog before the installed runner runs it; showEvent fills only shows that
 * ShowModal did not prepare.
 */
#include "platform/PreparedDialog.h"

#include <QShowEvent>

#include "platform/DialogRunner.h"
#include "platform/Services.h"

namespace platform {

int PreparedDialog::ShowModal() {
  FormShow();
  prepared_ = true;
  const int result = services().dialogs->Exec(*this);
  prepared_ = false;
  return result;
}

void PreparedDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show, such as one from the window system, does not refill the controls.
  if (!prepared_ && !event->spontaneous()) FormShow();
  prepared_ = false;
}

}  // namespace platform
