// Runs modal dialogs by script instead of an event loop: each script fills
// or clicks the dialog and returns its result. The "Please wait" windows
// are shown as usual and recorded.
#pragma once

#include <QStringList>
#include <deque>
#include <functional>

#include "platform/DialogRunner.h"

namespace platform::fakes {

class FakeDialogRunner : public DialogRunner {
 public:
  using Script = std::function<int(QDialog&)>;
  int Exec(QDialog& dialog) override;
  void ShowWait(QWidget& window) override;
  void HideWait(QWidget& window) override;

  void Add(Script script) { scripts.push_back(std::move(script)); }
  // Queues a script that only returns the result.
  void Answer(int result);

  std::deque<Script> scripts;
  QStringList executed;  // object names (or class names) of the dialogs run
  QStringList waits;     // "show <name>" and "hide <name>", in order
  QStringList unexpected;
};

}  // namespace platform::fakes
