/*
 * Each box is recorded and passed to whenShown, then answered. A box with only OK is always
 * answered OK and leaves the queue alone. Any other box takes the front queued answer, or Cancel,
 * logged as unexpected, when the queue is empty.
 */
#include "platform/fakes/FakeMessages.h"

#include "platform/fakes/Unexpected.h"

namespace platform::fakes {

MsgAnswer FakeMessages::Present(const QString& caption, const QString& text, MsgIcon icon, MsgButtons buttons) {
  shown.push_back({caption, text, icon, buttons});
  // The callback runs before the answer is chosen, while the box counts as open.
  if (whenShown) whenShown(shown.back());
  if (buttons == MsgButtons::Ok) {
    // A notice: a queued answer is not consumed by it.
    return MsgAnswer::Ok;
  }
  if (answers.empty()) {
    const QString what = QStringLiteral("unscripted question \"%1\": %2").arg(caption, text);
    unexpected << what;
    ReportUnexpected(what);
    return MsgAnswer::Cancel;
  }
  const MsgAnswer answer = answers.front();
  answers.pop_front();
  return answer;
}

}  // namespace platform::fakes
