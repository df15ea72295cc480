/*
 * services() returns one process-wide Services table; QtServices owns the Qt implementations,
 * Install points the table at them, and its destructor clears the table only while it is still
 * installed.
 */
#include "platform/Services.h"

#include "platform/DialogRunner.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/Printer.h"
#include "platform/SettingsStore.h"

namespace platform {

Services& services() {
  static Services installed;
  return installed;
}

QtServices::QtServices(const QString& versionString, const QStringList& settingNames)
    : messages_(std::make_unique<QtMessages>()),
      fileDialogs_(std::make_unique<QtFileDialogs>()),
      settings_(std::make_unique<QtSettingsStore>(versionString, settingNames)),
      printer_(std::make_unique<Printer>()),
      printDialogs_(std::make_unique<QtPrintDialogs>()),
      dialogs_(std::make_unique<QtDialogRunner>()) {}

QtServices::~QtServices() {
  Services& s = services();
  // Comparing the messages pointer tells whether this instance's set is still the installed one,
  // so destroying a set that another has replaced leaves the newer set alone.
  if (s.messages == messages_.get()) s = Services{};
}

void QtServices::Install() {
  services() = Services{messages_.get(), fileDialogs_.get(), settings_.get(),
                        printer_.get(), printDialogs_.get(), dialogs_.get()};
}

}  // namespace platform
