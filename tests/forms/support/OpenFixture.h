// A main window with its shared windows, and the example catchment's files
// opened through File, Open as a user would.
#pragma once

#include <gtest/gtest.h>

#include <QProgressBar>
#include <QTemporaryDir>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CResultsGroup.h"
#include "ResultFileFormat.h"
#include "TextFile.h"
#include "app/Log.h"
#include "app/RunForm.h"
#include "app/StartUp.h"
#include "app/mainmenu.h"
#include "support/FormsTest.h"

namespace formstest {

inline QString ExampleFile(const char* extension) {
  return QStringLiteral(OSKO_EXAMPLE_DIR "/catchment") + QLatin1String(extension);
}

// A main window whose engine calls are recorded: each run's switches and
// inputs, each results save's options. With `runEngine` false a run computes
// nothing and ends as if stopped.
class EngineRecordingWindow : public Tosko98form {
 public:
  struct RunCall {
    ModelSwitches switches;
    RunInputs inputs;
  };
  std::vector<RunCall> runs;
  std::vector<resultfile::SaveOptions> saves;
  bool runEngine = true;
  std::string writeFailure;  // when set, the results writer fails with it and writes nothing

 protected:
  bool RunEngine(CModel& model, CResultsGroup& results, const RunInputs& inputs, const RunProgress& progress,
                 const ModelSwitches& switches, std::vector<std::string>& messages) override {
    runs.push_back({switches, inputs});
    return runEngine && Tosko98form::RunEngine(model, results, inputs, progress, switches, messages);
  }
  bool WriteResultFiles(CResultsGroup& results, const std::string& fileName, const resultfile::SaveOptions& options,
                        std::string* error) override {
    saves.push_back(options);
    if (!writeFailure.empty()) {
      if (error) *error = writeFailure;
      return false;
    }
    return Tosko98form::WriteResultFiles(results, fileName, options, error);
  }
};

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main = NewMainWindow();
    CreateSharedWindows(*main);
  }
  virtual std::unique_ptr<Tosko98form> NewMainWindow() { return std::make_unique<Tosko98form>(); }
  void TearDown() override { main.reset(); }

  Workspace& ws() { return main->workspace; }
  platform::fakes::FakeMessages& messages() { return Fakes().messages; }

  // File, Open with the file chosen in the dialog.
  void Open(const QString& file, int filterIndex = 1) {
    Fakes().fileDialogs.Choose({file}, filterIndex);
    main->FileOpenClick();
  }
  // Parameters, network, driving data and (optionally) observations.
  void OpenExample(bool observed = true) {
    Open(ExampleFile(".par"));
    Open(ExampleFile(".ssf"));
    Open(ExampleFile(".dat"));
    if (observed) Open(ExampleFile(".obs"));
  }

  // Stops the next run part way through its first reach, or through the
  // reach after `completeReaches` whole ones (land and in-stream steps of
  // every day each), as "Stop Run!" answered Yes does.
  void StopNextRun(int completeReaches = 0) {
    const int step = completeReaches * 2 * ws().parSet->timeSteps + 100;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(ws().forms.RunForm->pbTotal, &QProgressBar::valueChanged,
                                   [this, connection, step](int value) {
                                     if (value < step) return;
                                     QObject::disconnect(*connection);
                                     ws().stopRun = true;
                                   });
  }

  QStringList Log() const { return main->workspace.forms.LogForm->Lines(); }
  bool Logged(const QString& line) const { return Log().contains(line); }

  // A file in the test's folder with the given bytes.
  QString Write(const QString& name, const std::string& text) {
    const QString path = folder.filePath(name);
    std::ofstream(path.toStdString(), std::ios::binary) << text;
    return path;
  }
  QString Path(const QString& name) const { return folder.filePath(name); }

  QTemporaryDir folder;
  std::unique_ptr<Tosko98form> main;
};

// The example opened without observations and run through Run, Calibration;
// the run's messages cleared.
class CalibratedMainWindowTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    OpenExample(false);
    main->RunCalibrationClick();
    ASSERT_TRUE(ws().calibrationResults && ws().calibrationResults->resultsAvailable);
    messages().shown.clear();
  }
};

// The text of a series file: `names` tables of `days` lines of `values`
// numbers, in the C locale as the program's files are.
inline std::string SeriesFile(const std::vector<std::string>& names, int days, int values, double value = 1.0) {
  std::string text = std::to_string(names.size()) + "\r\n";
  for (const std::string& name : names) {
    text += name + "\r\n";
    for (int d = 0; d < days; ++d) {
      for (int v = 0; v < values; ++v) text += (v ? " " : "") + textio::Format("%f", value);
      text += "\r\n";
    }
  }
  return text;
}

// A driving-data file of one block of `days` full lines named `name`.
inline std::string DrivingFile(const std::string& name, int days) {
  std::string text = std::to_string(days) + "\r\n1\r\n" + name + "\r\n";
  for (int d = 0; d < days; ++d) text += "30.0 1.0 8.0 2.0 10.0\r\n";
  return text;
}

}  // namespace formstest
