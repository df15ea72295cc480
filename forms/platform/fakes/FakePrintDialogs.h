// Answers the print and page-setup dialogs from queues of scripts that may
// change the printer (orientation, ...) and return the user's choice.
#pragma once

#include <QStringList>
#include <deque>
#include <functional>

#include "platform/Printer.h"

namespace platform::fakes {

class FakePrintDialogs : public PrintDialogs {
 public:
  using Script = std::function<bool(QPrinter&)>;
  bool ExecPrint(QPrinter& printer) override;
  bool ExecPageSetup(QPrinter& printer) override;

  void AnswerPrint(bool accept) { printAnswers.push_back([accept](QPrinter&) { return accept; }); }
  void AnswerPageSetup(bool accept) { pageSetupAnswers.push_back([accept](QPrinter&) { return accept; }); }

  std::deque<Script> printAnswers;
  std::deque<Script> pageSetupAnswers;
  int printShown = 0;
  int pageSetupShown = 0;
  QStringList unexpected;
};

}  // namespace platform::fakes
