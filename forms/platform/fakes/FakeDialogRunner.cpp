/*
 * Stands in for the dialog runner in tests. Exec takes the front queued script, applies it to the
 * dialog and stores its result on the dialog. With the queue empty, it logs the dialog as
 * unexpected and rejects it. Every run dialog is named in executed, and wait windows are really
 * shown and hidden and logged in order in waits.
 */
#include "platform/fakes/FakeDialogRunner.h"

#include <QDialog>

#include "platform/fakes/Unexpected.h"

namespace platform::fakes {

namespace {
QString NameOf(const QWidget& w) {
  // A dialog without an object name is named by its class name.
  return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
}
}  // namespace

void FakeDialogRunner::Answer(int result) {
  scripts.push_back([result](QDialog&) { return result; });
}

int FakeDialogRunner::Exec(QDialog& dialog) {
  executed << NameOf(dialog);
  if (scripts.empty()) {
    const QString what = QStringLiteral("unscripted dialog %1").arg(NameOf(dialog));
    unexpected << what;
    ReportUnexpected(what);
    return QDialog::Rejected;
  }
  Script script = std::move(scripts.front());
  scripts.pop_front();
  const int result = script(dialog);
  // The result is set on the dialog, so code that later reads the dialog's result sees the value
  // Exec returned.
  dialog.setResult(result);
  return result;
}

void FakeDialogRunner::ShowWait(QWidget& window) {
  waits << QStringLiteral("show ") + NameOf(window);
  window.show();
}

void FakeDialogRunner::HideWait(QWidget& window) {
  waits << QStringLiteral("hide ") + NameOf(window);
  window.hide();
}

}  // namespace platform::fakes
