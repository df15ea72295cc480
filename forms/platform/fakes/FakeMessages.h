// Records every message and answers from a queue. A lone OK needs no
// script; any other box without a queued answer is unexpected and answered
// Cancel.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "platform/Messages.h"

namespace platform::fakes {

struct ShownMessage {
  QString caption;
  QString text;
  MsgIcon icon;
  MsgButtons buttons;
};

class FakeMessages : public Messages {
 public:
  MsgAnswer Present(const QString& caption, const QString& text, MsgIcon icon, MsgButtons buttons) override;
  // Queues the answer to the next box that asks a question.
  void Answer(MsgAnswer answer) { answers.push_back(answer); }

  std::vector<ShownMessage> shown;
  // Called with each box as it is shown, for what a test looks at then.
  std::function<void(const ShownMessage&)> whenShown;
  std::deque<MsgAnswer> answers;
  QStringList unexpected;
};

}  // namespace platform::fakes
