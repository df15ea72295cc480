// A main window with its shared windows, as the program makes them, whose
// save commands are stood in for by hooks.
#pragma once

#include <QStringList>
#include <functional>
#include <memory>

#include "app/StartUp.h"
#include "app/mainmenu.h"

namespace formstest {

class HookedMainWindow : public Tosko98form {
 public:
  // Each hook returns whether the save happened; unset hooks save.
  std::function<bool()> saveParameters, saveResults, saveScenario, saveSpatial, saveProject;
  QStringList saves;  // the saves run, in order

  bool SaveParametersAs() override { return Run("parameters", saveParameters); }
  bool ResSaveClick() override { return Run("results", saveResults); }
  bool SaveScenClick() override { return Run("scenario", saveScenario); }
  bool SaveSpatialClick() override { return Run("spatial", saveSpatial); }
  bool miSaveProjectAsClick() override { return Run("project", saveProject); }

 private:
  bool Run(const QString& name, const std::function<bool()>& hook) {
    saves << name;
    return hook ? hook() : true;
  }
};

inline std::unique_ptr<HookedMainWindow> MakeMainWindow() {
  auto main = std::make_unique<HookedMainWindow>();
  CreateSharedWindows(*main);
  return main;
}

}  // namespace formstest
