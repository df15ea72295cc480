/*
 * Runs dialogs with exec and shows or hides wait windows through Qt.
 */
#include "platform/DialogRunner.h"

#include <QCoreApplication>
#include <QDialog>
#include <QWidget>

namespace platform {

int QtDialogRunner::Exec(QDialog& dialog) { return dialog.exec(); }

void QtDialogRunner::ShowWait(QWidget& window) {
  window.show();
  window.raise();
  window.repaint();
  // Delivers pending non-input events so the window paints at once; clicks and keys stay queued.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtDialogRunner::HideWait(QWidget& window) { window.hide(); }

}  // namespace platform
