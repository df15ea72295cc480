// A workspace holding the example catchment (examples/catchment): parameters,
// network, driving data and observed data loaded as the loaders do, and a
// calibration run, for the window tests.
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>

#include <memory>

#include "app/Workspace.h"
#include "dialogs/Options.h"

class CResultsGroup;

namespace formstest {

// Loads the example's files into the workspace; a failure fails the test.
void LoadExample(Workspace& workspace);

// Runs the workspace's parameter set over its network and driving data into a
// new results group (calibration switches of the example).
std::shared_ptr<CResultsGroup> RunExample(Workspace& workspace);

// Both: the example loaded and its calibration results in place.
void LoadAndRunExample(Workspace& workspace);

// A chart window's test: the example in the workspace (run unless `kRun` is
// false) and the options window the charts take their settings from.
template <bool kRun = true>
struct ExampleWindowTest : testing::Test {
  Workspace workspace;
  std::unique_ptr<TOptionsForm> options;

  void SetUp() override {
    if constexpr (kRun)
      LoadAndRunExample(workspace);
    else
      LoadExample(workspace);
    options = std::make_unique<TOptionsForm>();
    workspace.forms.OptionsForm = options.get();
    options->SetChartSettings(&workspace.chartSettings, &workspace.axisLimits);
  }
  // Shows `window` in `area` (which takes it) and opens the options window
  // over that area, so that it lists the window's charts for axis limits
  // (it lets go of the area when the area goes).
  void ShowWithOptions(QMdiArea& area, QWidget* window) {
    area.resize(900, 700);
    area.addSubWindow(window)->show();
    area.show();
    QCoreApplication::processEvents();
    options->SetMdiArea(&area);
    options->FormShow();
  }

  // Sets the user axis limit of the listed chart `item` ("Time Series: DOC")
  // as a user would, and lets the windows repaint; false when it is not listed.
  bool SetUserLimit(const QString& item, const QString& value) {
    options->AxisUserRadio->click();
    const int index = options->AxisUserCombo->findText(item);
    if (index < 0) return false;
    options->AxisUserCombo->setCurrentIndex(index);
    emit options->AxisUserCombo->activated(index);
    options->AxisUserEdit->selectAll();
    options->AxisUserEdit->insert(value);
    emit options->AxisUserEdit->editingFinished();
    QCoreApplication::processEvents();
    return true;
  }
};

}  // namespace formstest
