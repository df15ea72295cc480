/*
 * Keeps one process-wide handler and passes each report to it; with no handler set, reports are
 * dropped.
 */
#include "platform/fakes/Unexpected.h"

namespace platform::fakes {

namespace {
UnexpectedHandler& Handler() {
  static UnexpectedHandler handler;
  return handler;
}
}  // namespace

void SetUnexpectedHandler(UnexpectedHandler handler) { Handler() = std::move(handler); }

void ReportUnexpected(const QString& what) {
  if (Handler()) Handler()(what);
}

}  // namespace platform::fakes
