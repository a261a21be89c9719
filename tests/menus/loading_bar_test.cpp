// The timed loading bars: the splash hands over to the main menu after 5 s of game time, the bar
// stands still while the game is frozen, and a mode panel hides the MRec before its scene loads.

#include <gtest/gtest.h>

#include "game/game_types.h"
#include "menus/loading.h"
#include "menus/loading_panel.h"
#include "menus/splash.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/scene_manager.h"
#include "services/ad_test_world.h"
#include "support/scene_folder.h"

namespace aloft::test {
namespace {

struct LoadingBarTest : testing::AdTestWorld {
  template <class Bar>
  Bar& addBar() {
    SceneObject& panel = world.createObject("Panel");
    Slider& slider = world.createObject("Bar", &panel).addComponent<Slider>();
    Bar& bar = panel.addComponent<Bar>();
    bar.loadingSlider = &slider;
    return bar;
  }
  // Whether a frame asked for the scene: with no build list, every load is refused with a line
  // naming it.
  bool asked(const std::string& scene) {
    for (const std::string& line : world.log().captured())
      if (line.find('"' + scene + '"') != std::string::npos) return true;
    return false;
  }
};

TEST_F(LoadingBarTest, TheSplashFillsForFiveGameSecondsThenLoadsTheMenuAndStopsWhileFrozen) {
  Splash& splash = addBar<Splash>();
  world.time().setTimeScale(0.0);
  world.runFrame(0.25);
  EXPECT_DOUBLE_EQ(world.time().timeScale(), 1.0) << "the bar starts the clock";
  EXPECT_FLOAT_EQ(splash.loadingSlider->maxValue, 5.0f);
  frames(16);
  EXPECT_FLOAT_EQ(splash.loadingSlider->value(), 4.0f);
  world.time().setTimeScale(0.0);
  frames(40);
  EXPECT_FLOAT_EQ(splash.elapsedTime, 4.0f) << "no game time, no progress";
  EXPECT_FALSE(asked("Mainmenu"));
  world.time().setTimeScale(1.0);
  frames(3);
  EXPECT_FALSE(asked("Mainmenu"));
  frames(1);
  EXPECT_TRUE(asked("Mainmenu"));
}

TEST_F(LoadingBarTest, AModePanelHidesTheMRecBeforeItsSceneLoadsAndAJumpPastTheEndClamps) {
  startManager();
  live<AdvertManager>(world)->ShowMRecVisibility();
  ASSERT_TRUE(live<AdvertManager>(world)->isMRecShowing);
  LoadingPanel& panel = addBar<LoadingPanel>();
  world.runFrame(0.25);
  world.runFrame(Time::kMaxFrameTime);
  world.time().setTimeScale(20.0);
  world.runFrame(Time::kMaxFrameTime);
  EXPECT_FLOAT_EQ(panel.loadingSlider->value(), 5.0f) << "the slider stops at its maximum";
  EXPECT_FALSE(live<AdvertManager>(world)->isMRecShowing);
  EXPECT_TRUE(asked("1st Mode"));
}

TEST_F(LoadingBarTest, TheBackgroundLoadIsHeldAndNeverReplacesTheScene) {
  SceneFolder folder({{"here.json", R"({"format": 1, "objects": [{"name": "Loader",
                          "components": [{"type": "Loading"}]}]})"},
                      {"level1.json", R"({"format": 1, "objects": [{"name": "Far"}]})"}});
  world.scenes().setAssets(folder.path());
  registerAllTypes(world.types());
  ASSERT_EQ(world.scenes().setBuildList({{"Here", 0, "here.json"}, {"level1", 1, "level1.json"}}),
            "");
  ASSERT_EQ(world.scenes().loadNow("Here"), "");
  world.time().setTimeScale(0.0);
  frames(10);
  Loading& loading = *world.findBehaviour<Loading>();
  EXPECT_DOUBLE_EQ(world.time().timeScale(), 1.0);
  loading._Loading();
  EXPECT_FLOAT_EQ(loading.progress(), 0.9f) << "read, and held before activation";
  EXPECT_EQ(world.scenes().currentName(), "Here");
  EXPECT_EQ(world.find("Far"), nullptr);
}

}  // namespace
}  // namespace aloft::test
