// File, Open: the dispatch of a chosen file by its extension and the refusal
// of the loaders that need a parameter set.
#include <gtest/gtest.h>

#include "app/OpenFileKinds.h"
#include "support/OpenFixture.h"

using formstest::Fakes;
using openfile::Loader;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

using OpenDispatchTest = formstest::MainWindowTest;

TEST_F(OpenDispatchTest, DialogOffersTheSixteenKindsAndOnlyTheFirstChosenFileIsLoaded) {
  Fakes().fileDialogs.Choose({formstest::ExampleFile(".par"), formstest::ExampleFile(".dat")});
  main->FileOpenClick();
  ASSERT_EQ(Fakes().fileDialogs.opened.size(), 1u);
  const platform::FileDialogRequest& request = Fakes().fileDialogs.opened[0];
  EXPECT_EQ(request.filters, openfile::OpenFilters());
  EXPECT_EQ(request.filterIndex, 1);
  EXPECT_TRUE(request.multiple);
  ASSERT_NE(ws().parSet, nullptr);
  EXPECT_TRUE(ws().inputSeries.series.empty());
  // The next Open offers driving data.
  Open(formstest::ExampleFile(".dat"));
  EXPECT_EQ(Fakes().fileDialogs.opened.back().filterIndex, 3);
  Open(formstest::ExampleFile(".obs"));
  EXPECT_EQ(Fakes().fileDialogs.opened.back().filterIndex, 4);
  Fakes().fileDialogs.Cancel();
  main->FileOpenClick();
  EXPECT_EQ(Fakes().fileDialogs.opened.back().filterIndex, 5);
}

// Which loaders refuse without the parameter set's reaches or time steps.
TEST_F(OpenDispatchTest, LoadersRefuseWithoutTheCountTheyNeed) {
  struct Kind {
    const char* extension;
    bool needsTimeSteps;  // else the reach count
  };
  const Kind kinds[] = {{".dat", false}, {".obs", true},  {".dr1", true},  {".dsd", true},
                        {".ets", false}, {".abs", false}, {".dts", false}, {".ofd", false},
                        {".tpi", false}, {".api", false}, {".lup", false}, {".ssf", false}};
  struct State {
    const char* what;
    bool loaded;
    int reaches;
    int timeSteps;
  };
  const State states[] = {{"no parameter set", false, 0, 0},
                          {"no time steps", true, 5, 0},
                          {"no reaches", true, 0, 730}};
  for (const State& state : states) {
    if (state.loaded) {
      ws().parSet = std::make_unique<CParSet>();
      ws().parSet->reachCount = state.reaches;
      ws().parSet->timeSteps = state.timeSteps;
      auto network = std::make_shared<CStructure>();
      network->generated = true;  // replaced without a question
      ws().SetStructure(network);
    }
    for (const Kind& kind : kinds) {
      const QString file = Path(QStringLiteral("missing") + kind.extension);
      messages().shown.clear();
      Open(file);
      const bool refused = !state.loaded || (kind.needsTimeSteps ? state.timeSteps : state.reaches) == 0;
      ASSERT_EQ(messages().shown.size(), 1u) << state.what << " " << kind.extension;
      const platform::fakes::ShownMessage& box = messages().shown[0];
      if (refused) {
        EXPECT_EQ(box.caption, "No Parameters") << state.what << " " << kind.extension;
        EXPECT_EQ(box.text, "You must load a parameter set first!");
        EXPECT_EQ(box.icon, MsgIcon::Error);
        EXPECT_EQ(box.buttons, MsgButtons::Ok);
      } else {
        // Let through: the read names the file it could not read (results
        // are read from the ".dsd" file of the chosen name).
        EXPECT_EQ(box.icon, MsgIcon::Error) << state.what << " " << kind.extension;
        EXPECT_TRUE(box.text.contains(Path("missing."))) << box.text.toStdString();
      }
    }
    EXPECT_TRUE(main->project.saved) << state.what;  // nothing recorded
  }
}

TEST_F(OpenDispatchTest, UnknownExtensionLoadsNothingButOffersToSaveAnUnsavedProject) {
  Open(Path("notes.txt"));
  EXPECT_TRUE(messages().shown.empty());
  EXPECT_FALSE(main->miSaveProject->isEnabled());
  main->project.AddFile(ProjectFileKind::Observed, "x.obs");
  Open(Path("notes"));
  EXPECT_TRUE(messages().shown.empty());
  EXPECT_TRUE(main->miSaveProject->isEnabled());
  EXPECT_TRUE(main->miSaveProjectAs->isEnabled());
}

}  // namespace
