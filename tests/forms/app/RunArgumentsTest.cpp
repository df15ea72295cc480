// What a run receives from the windows: each model switch is the checked
// state of its own box, and each loaded input reaches the run, through both
// commands of the Run menu.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <functional>
#include <vector>

#include "dialogs/Options.h"
#include "support/OpenFixture.h"

using formstest::ButtonLabelled;
using formstest::EngineRecordingWindow;
using formstest::SeriesFile;
using platform::MsgAnswer;

namespace {

using Pointers = std::vector<const void*>;

template <class T>
Pointers PointersOf(const std::vector<T*>& list) {
  return Pointers(list.begin(), list.end());
}
template <class T>
Pointers PointersOf(const std::vector<std::unique_ptr<T>>& list) {
  Pointers pointers;
  for (const auto& item : list) pointers.push_back(item.get());
  return pointers;
}

struct SwitchRow {
  const char* box;                // the box's text in the options window
  bool ModelSwitches::*argument;  // what the run receives for it
  // The input the box governs: as the run received it and as loaded (none for the sub-models).
  std::function<Pointers(const RunInputs&)> received;
  std::function<Pointers(const Workspace&)> loaded;
};

const std::vector<SwitchRow>& SwitchRows() {
  static const std::vector<SwitchRow> rows{
      {"Use actual precipitation when calculating infiltration", &ModelSwitches::usePrecipitation, {}, {}},
      {"Simple degree-day model/empirical modification of soil temperature", &ModelSwitches::useSnow, {}, {}},
      {"COUP-based temperature response function", &ModelSwitches::useCoup, {}, {}},
      {"Organic fertiliser inputs", &ModelSwitches::useOrganicFertiliser,
       [](const RunInputs& r) { return Pointers{r.fertiliserSeries}; },
       [](const Workspace& w) { return Pointers{w.fertiliserSeries.get()}; }},
      {"Organic PDC inputs", &ModelSwitches::useTerrestrialPDC,
       [](const RunInputs& r) { return Pointers{r.terrestrialPDCSeries}; },
       [](const Workspace& w) { return Pointers{w.terrestrialPDCSeries.get()}; }},
      {"Landscape unit periods", &ModelSwitches::useLandUse,
       [](const RunInputs& r) { return Pointers{r.landUseSeries}; },
       [](const Workspace& w) { return Pointers{w.landUseSeries.get()}; }},
      {"Deposition time series", &ModelSwitches::useDeposition,
       [](const RunInputs& r) { return Pointers{r.depositionSeries}; },
       [](const Workspace& w) { return Pointers{w.depositionSeries.get()}; }},
      {"Effluent time series", &ModelSwitches::useEffluents,
       [](const RunInputs& r) { return PointersOf(r.effluentSeries); },
       [](const Workspace& w) { return PointersOf(w.effluentSeries); }},
      {"Abstraction time series", &ModelSwitches::useAbstractions,
       [](const RunInputs& r) { return PointersOf(r.abstractionSeries); },
       [](const Workspace& w) { return PointersOf(w.abstractionSeries); }},
      {"Aquatic PDC inputs", &ModelSwitches::useAquaticPDC,
       [](const RunInputs& r) { return PointersOf(r.aquaticPDCSeries); },
       [](const Workspace& w) { return PointersOf(w.aquaticPDCSeries); }},
  };
  return rows;
}

// The example with one file of every optional input opened through File,
// Open: each loader enables and checks its box. The engine only records.
class RunArgumentsTest : public formstest::MainWindowTest {
 protected:
  std::unique_ptr<Tosko98form> NewMainWindow() override { return std::make_unique<EngineRecordingWindow>(); }
  void SetUp() override {
    MainWindowTest::SetUp();
    recorder().runEngine = false;
    OpenExample(false);
    Open(Write("in.ofd", SeriesFile({"101"}, 730, 3)));
    Open(Write("in.tpi", SeriesFile({"101"}, 730, 3)));
    Open(Write("in.lup", "101 1 1/10/2003 30/9/2005 50 30 20\r\n"));
    Open(Write("in.dts", SeriesFile({"101"}, 730, 4)));
    Open(Write("in.ets", SeriesFile({"101"}, 730, 4)));
    Open(Write("in.abs", SeriesFile({"101"}, 730, 1)));
    Open(Write("in.api", SeriesFile({"101"}, 730, 1)));
    ASSERT_TRUE(messages().shown.empty()) << messages().shown[0].text.toStdString();
  }
  EngineRecordingWindow& recorder() { return static_cast<EngineRecordingWindow&>(*main); }
  TOptionsForm& options() { return *ws().forms.OptionsForm; }
  QCheckBox* Box(const SwitchRow& row) { return ButtonLabelled<QCheckBox>(options(), row.box); }

  // What every switch must be: the state of its box now.
  std::vector<bool> BoxStates() {
    std::vector<bool> states;
    for (const SwitchRow& row : SwitchRows()) states.push_back(Box(row)->isChecked());
    return states;
  }
  static std::vector<bool> Received(const ModelSwitches& switches) {
    std::vector<bool> states;
    for (const SwitchRow& row : SwitchRows()) states.push_back(switches.*row.argument);
    return states;
  }

  // Runs the command from the Run menu; the arguments the engine received.
  EngineRecordingWindow::RunCall RunFromMenu(bool scenario) {
    recorder().runs.clear();
    if (scenario) {
      if (ws().scenarioResults) messages().Answer(MsgAnswer::Yes);
      main->ScenarioClick();
    } else {
      main->RunCalibration->trigger();
    }
    EXPECT_EQ(recorder().runs.size(), 1u);
    return recorder().runs.empty() ? EngineRecordingWindow::RunCall{} : recorder().runs.back();
  }
};

TEST_F(RunArgumentsTest, EverySwitchIsItsBoxAndEveryLoadedInputReachesTheRun) {
  // The loaders left every input box on; the sub-models keep their defaults.
  const std::vector<bool> loaded{false, true, true, true, true, true, true, true, true, true};
  ASSERT_EQ(BoxStates(), loaded);
  for (const SwitchRow& row : SwitchRows()) {
    SCOPED_TRACE(row.box);
    QCheckBox* box = Box(row);
    ASSERT_TRUE(box && box->isEnabled());
    // Turned the other way, then back, as a user clicks it.
    for (bool flipped : {true, false}) {
      box->click();
      std::vector<bool> expected = loaded;
      const std::size_t at = static_cast<std::size_t>(&row - SwitchRows().data());
      expected[at] = flipped ? !loaded[at] : loaded[at];
      ASSERT_EQ(BoxStates(), expected);
      for (bool scenario : {false, true}) {
        SCOPED_TRACE(scenario ? "Run, Scenario" : "Run, Calibration");
        const EngineRecordingWindow::RunCall call = RunFromMenu(scenario);
        EXPECT_EQ(Received(call.switches), expected);
        EXPECT_EQ(call.inputs.inputSeries, &ws().inputSeries);
        if (!row.received) continue;
        // A series is passed whether its box is on or off; the switch decides.
        EXPECT_EQ(row.received(call.inputs), row.loaded(ws()));
        EXPECT_FALSE(row.loaded(ws()).empty() || row.loaded(ws())[0] == nullptr);
      }
    }
  }
}

}  // namespace
