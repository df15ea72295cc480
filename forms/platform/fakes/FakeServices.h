// One set of fakes for every service, installed as the current services.
// The printer writes PDF files into a temporary folder of its own.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "platform/Printer.h"
#include "platform/fakes/FakeDialogRunner.h"
#include "platform/fakes/FakeFileDialogs.h"
#include "platform/fakes/FakeMessages.h"
#include "platform/fakes/FakePrintDialogs.h"
#include "platform/fakes/FakeSettingsStore.h"

namespace platform::fakes {

class FakeServices {
 public:
  FakeServices();
  ~FakeServices();  // uninstalls itself when still installed
  FakeServices(const FakeServices&) = delete;
  FakeServices& operator=(const FakeServices&) = delete;

  void Install();
  // Everything the fakes were not scripted for, one line each.
  QStringList Unexpected() const;
  // The PDF file the printer writes.
  QString PdfPath() const { return printer.PdfPath(); }

  FakeMessages messages;
  FakeFileDialogs fileDialogs;
  FakeSettingsStore settings;
  Printer printer;
  FakePrintDialogs printDialogs;
  FakeDialogRunner dialogs;

 private:
  QTemporaryDir folder_;
};

// The fakes installed by the window tests' main for the running test.
FakeServices& Current();
void SetCurrent(FakeServices* fakes);

}  // namespace platform::fakes
