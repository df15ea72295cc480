/*
 * Print and page-setup dialogs are counted, then answered from two separate script queues through
 * one helper. Each script may change the printer and returns whether the dialog was accepted. An
 * empty queue logs the dialog as unexpected and counts as declined.
 */
#include "platform/fakes/FakePrintDialogs.h"

#include "platform/fakes/Unexpected.h"

namespace platform::fakes {

namespace {
bool Next(std::deque<FakePrintDialogs::Script>& queue, QPrinter& printer, const char* kind, QStringList& unexpected) {
  if (queue.empty()) {
    const QString what = QStringLiteral("unscripted %1 dialog").arg(QLatin1String(kind));
    unexpected << what;
    ReportUnexpected(what);
    return false;
  }
  FakePrintDialogs::Script script = std::move(queue.front());
  queue.pop_front();
  // The script's return value is what ExecPrint or ExecPageSetup returns: true for an accepted
  // dialog.
  return script(printer);
}
}  // namespace

bool FakePrintDialogs::ExecPrint(QPrinter& printer) {
  ++printShown;
  // The count rises even for an unscripted dialog, so a test can see how often the dialog was
  // asked for.
  return Next(printAnswers, printer, "print", unexpected);
}

bool FakePrintDialogs::ExecPageSetup(QPrinter& printer) {
  ++pageSetupShown;
  return Next(pageSetupAnswers, printer, "page setup", unexpected);
}

}  // namespace platform::fakes
