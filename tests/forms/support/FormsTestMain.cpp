// The window tests' main: one application on the offscreen platform, the
// locale pinned to en_GB, settings kept in a temporary folder, and a fresh
// set of fakes installed for every test. A call the fakes were not scripted
// for fails the running test.
#include <gtest/gtest.h>

#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "platform/Application.h"
#include "platform/fakes/FakeServices.h"
#include "platform/fakes/Unexpected.h"

namespace {

class InstallFakes : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    fakes_ = std::make_unique<platform::fakes::FakeServices>();
    fakes_->Install();
    platform::fakes::SetCurrent(fakes_.get());
  }
  void OnTestEnd(const testing::TestInfo&) override {
    platform::fakes::SetCurrent(nullptr);
    fakes_.reset();
  }

 private:
  std::unique_ptr<platform::fakes::FakeServices> fakes_;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  platform::Application app(argc, argv);

  QTemporaryDir settingsFolder;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.path());

  platform::fakes::SetUnexpectedHandler(
      [](const QString& what) { ADD_FAILURE() << "Fake services: " << what.toStdString(); });
  testing::UnitTest::GetInstance()->listeners().Append(new InstallFakes);
  return RUN_ALL_TESTS();
}
