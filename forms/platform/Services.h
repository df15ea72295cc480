// The services every window reaches through platform::services(): Qt ones
// installed by the program's start-up, scripted fakes by the tests.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace platform {

class Messages;
class FileDialogs;
class SettingsStore;
class Printer;
class PrintDialogs;
class DialogRunner;

struct Services {
  Messages* messages = nullptr;
  FileDialogs* fileDialogs = nullptr;
  SettingsStore* settings = nullptr;
  Printer* printer = nullptr;
  PrintDialogs* printDialogs = nullptr;
  DialogRunner* dialogs = nullptr;
};

Services& services();

// Owns the Qt implementations of every service and installs them. The
// settings are the version's, of which `settingNames` are those the program
// stores (QtSettingsStore).
class QtServices {
 public:
  QtServices(const QString& versionString, const QStringList& settingNames);
  ~QtServices();
  QtServices(const QtServices&) = delete;
  QtServices& operator=(const QtServices&) = delete;
  void Install();

 private:
  std::unique_ptr<Messages> messages_;
  std::unique_ptr<FileDialogs> fileDialogs_;
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<Printer> printer_;
  std::unique_ptr<PrintDialogs> printDialogs_;
  std::unique_ptr<DialogRunner> dialogs_;
};

}  // namespace platform
