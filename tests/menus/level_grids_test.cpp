// The two stand-alone level grids: the flight school's twenty lessons on the Career counter, and
// the grid that keeps its progress in Preferences.

#include <gtest/gtest.h>

#include <optional>

#include "flightschool/school_world.h"
#include "flightschool/selected_lesson.h"
#include "menus/flight_school_grid.h"
#include "menus/level_selection.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/store/memory_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "progress/preferences.h"

namespace aloft::test {
namespace {

// Builds the two level grids in code, without a scene file, and checks their locks, texts, stored
// values and scene changes. Each fixture wires a grid on an inactive object and activates it only
// once its lists are full. LessonGrid does this in its constructor, so starting progress is passed
// in as arguments; MissionGrid waits for open(), so a test can first write progress through
// Preferences. The tests then call the grid's methods directly, and run one more frame where a
// scene change has to take effect.
struct LessonGrid {
  explicit LessonGrid(std::optional<int> unlocked, int coins = 300) {
    world.installService<Store>(std::make_unique<MemoryStore>());
    world.log().capture(true);
    // Without a value the key is not written at all, because the grid treats a missing counter
    // differently in the unlock-all offer.
    if (unlocked) world.store().writeInt("Unlocked", *unlocked);
    world.store().writeInt("CoinCount", coins);
    SceneObject& holder = world.createObject("Grid");
    holder.setActive(false);
    grid = &holder.addComponent<FlightSchoolGrid>();
    grid->CoinText = &world.createObject("Coins").addComponent<Text>();
    SceneObject& loading = world.createObject("Loading");
    loading.setActive(false);
    grid->loadingPanel = &loading;
    // The button's name is its lesson number, and overlay i belongs to lesson i + 1, so both lists
    // must be filled in this order.
    for (int n = 1; n <= 20; ++n) {
      SceneObject& button = world.createObject(std::to_string(n));
      buttons.push_back(&button.addComponent<Button>());
      grid->lessonLockOverlays.push_back(&world.createObject("Lock", &button));
    }
    holder.setActive(true);
    world.runFrame(0.02);
  }

  // Lessons whose overlay shows; each must also refuse clicks.
  std::vector<int> locked() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const bool shown = grid->lessonLockOverlays[i]->activeSelf();
      EXPECT_EQ(buttons[i]->interactable, !shown) << "lesson " << i + 1;
      if (shown) out.push_back(static_cast<int>(i) + 1);
    }
    return out;
  }
  // The expected lock list from a first lesson up to 20: from(17) gives 17, 18, 19 and 20.
  static std::vector<int> from(int first) {
    std::vector<int> out;
    for (int n = first; n <= 20; ++n)
      out.push_back(n);
    return out;
  }

  World world;
  // Must stay declared after world, since members are built in order of declaration and this one
  // takes world as an argument.
  StandInScenes scenes{world, "FlightSchoolGrid"};
  FlightSchoolGrid* grid = nullptr;
  std::vector<Button*> buttons;
};

TEST(LessonGrid, OverlaysFollowTheCareerCounterAndLockedLessonsRefuseClicks) {
  // A counter of n opens lessons 1 to n + 1: with 5, lessons 1 to 6 are open and the locks start
  // at 7. So 19 already opens all twenty, and a larger counter must do no harm.
  const std::pair<std::optional<int>, std::vector<int>> cases[] = {
      {std::nullopt, LessonGrid::from(2)},  // a fresh store: lesson 1 only
      {1, LessonGrid::from(3)},
      {5, LessonGrid::from(7)},
      {19, {}},
      {40, {}},
  };
  for (const auto& [unlocked, locked] : cases) {
    LessonGrid g(unlocked);
    EXPECT_EQ(g.locked(), locked) << "Unlocked " << unlocked.value_or(-1);
    EXPECT_EQ(g.grid->CoinText->text, "300");
  }
  // With the counter at 1 only lessons 1 and 2 are open; buttons[5] is lesson 6.
  LessonGrid g(1);
  EXPECT_FALSE(g.buttons[5]->click()) << "a click on a locked lesson reaches nothing";
}

TEST(LessonGrid, ALessonButtonHandsItsNumberOverAndOnlyTheFirstSixteenShowLoading) {
  const std::tuple<std::string, int, bool> cases[] = {
      {"5", 5, true}, {"16", 16, true}, {"17", 17, false}, {"20", 20, false}, {"1", 1, true}};
  for (const auto& [name, lesson, loading] : cases) {
    LessonGrid g(20);
    g.grid->ButtonClick(name);
    EXPECT_EQ(SelectedLesson::of(g.world).number, lesson) << name;
    EXPECT_EQ(g.grid->loadingPanel->activeSelf(), loading) << name;
    // The lesson number and the panel are set during the click, but the scene changes only when a
    // frame runs.
    g.world.runFrame(0.02);
    EXPECT_EQ(g.world.scenes().currentName(), "FlightSchool") << name;
  }
  // Numbers just outside 1 to 20 are refused, and so is "05", although it would parse as 5: the
  // text must match a lesson name exactly. A refused name leaves the number at 0 and the scene
  // unchanged.
  for (const char* name : {"", "0", "21", "05", "Back"}) {
    LessonGrid g(20);
    g.grid->ButtonClick(name);
    g.world.runFrame(0.02);
    EXPECT_EQ(SelectedLesson::of(g.world).number, 0) << name;
    EXPECT_FALSE(g.grid->loadingPanel->activeSelf()) << name;
    EXPECT_EQ(g.world.scenes().currentName(), "FlightSchoolGrid") << name;
  }
}

TEST(LessonGrid, CoinsOfferAddsFiveHundredAndShowsTheNewBalanceBackGoesToTheMenu) {
  LessonGrid g(1);
  g.grid->WatchAdToGet500Coins();
  // A second call shows that the offer adds each time: 300 + 2 * 500 = 1300.
  g.grid->WatchAdToGet500Coins();
  EXPECT_EQ(g.world.store().readInt("CoinCount"), 1300);
  EXPECT_EQ(g.grid->CoinText->text, "1300") << "the counter shows what the player has";
  // The clock is frozen first, because leaving has to set it running again; otherwise the menu
  // would open with game time standing still.
  g.world.time().setTimeScale(0.0);
  g.grid->bckbtnlvl();
  EXPECT_DOUBLE_EQ(g.world.time().timeScale(), 1.0);
  g.world.runFrame(0.02);
  EXPECT_EQ(g.world.scenes().currentName(), "Mainmenu");
}

TEST(LessonGrid, UnlockAllReopensUpToTheCounterOrSixteenLessonsWithoutOneAndWritesNothing) {
  LessonGrid absent(std::nullopt);
  absent.grid->WatchAdAllLevelUnlocked();
  EXPECT_EQ(absent.locked(), LessonGrid::from(17));
  // Reading with -1 as the default tells a missing key from a stored 0, so this proves that
  // nothing was written.
  EXPECT_EQ(absent.world.store().readInt("Unlocked", -1), -1);

  // A counter of 3 already opens lessons 1 to 4, so here the offer changes nothing.
  LessonGrid present(3);
  present.grid->WatchAdAllLevelUnlocked();
  EXPECT_EQ(present.locked(), LessonGrid::from(5));
  EXPECT_EQ(present.world.store().readInt("Unlocked"), 3);
}

struct MissionGrid {
  explicit MissionGrid(bool development = false, int chapter = 0) {
    world.installService<Store>(std::make_unique<MemoryStore>());
    world.device().setDevelopmentBuild(development);
    world.store().writeInt("ChNo", chapter);
    SceneObject& holder = world.createObject("Levels");
    holder.setActive(false);
    grid = &holder.addComponent<LevelSelection>();
    for (int i = 0; i < 12; ++i) {
      SceneObject& button = world.createObject("Level " + std::to_string(i + 1), &holder);
      grid->Levels.push_back(&button.addComponent<Button>());
      world.createObject("_lock", &button).setActive(false);
      // The placeholder shows whether the grid wrote a text or left it alone.
      world.createObject("Text", &button).addComponent<Text>().text = "?";
      grid->missions1.push_back("first " + std::to_string(i));
      grid->missions2.push_back("second " + std::to_string(i));
    }
  }
  void open() {
    grid->object().setActive(true);
    world.runFrame(0.02);
  }
  int openCount() const {
    int open = 0;
    for (const Ref<Button>& b : grid->Levels) {
      const bool lockShown = b->object().findChild("_lock")->activeSelf();
      EXPECT_EQ(b->interactable, !lockShown);
      open += !lockShown;
    }
    return open;
  }
  std::string textOf(int i) const {
    return grid->Levels[i]->object().findChild("Text")->component<Text>()->text;
  }

  World world;
  LevelSelection* grid = nullptr;
};

TEST(MissionGrid, AnEmptyStoreOpensTheFirstLevelAndADevelopmentBuildEveryOne) {
  {
    MissionGrid fresh;
    fresh.open();
    EXPECT_EQ(fresh.openCount(), 1);
  }
  MissionGrid development(true);
  development.open();
  EXPECT_EQ(development.openCount(), 12);
  // The development build stores its unlock, so it stays in the saved progress.
  EXPECT_EQ(development.world.store().readInt("_LevelUnlock"), 12);
}

TEST(MissionGrid, TextsComeFromTheChapterForOpenLevelsAndTheFirstListForLockedOnes) {
  // Chapters count from 0, so 1 picks the second mission list.
  MissionGrid g(false, 1);
  // The value is the highest open index: 2 opens 0, 1 and 2, and index 3 is the first locked one.
  // It must be set before open().
  Preferences::of(g.world).SetUnlockLevel(2);
  g.open();
  EXPECT_EQ(g.textOf(0), "second 0");
  EXPECT_EQ(g.textOf(2), "second 2");
  EXPECT_EQ(g.textOf(3), "first 3");
}

TEST(MissionGrid, AChapterOutsideTheFourLeavesOpenLevelsTextsAsTheyAre) {
  MissionGrid other(false, 7);
  other.open();
  EXPECT_EQ(other.textOf(0), "?");
  EXPECT_EQ(other.textOf(1), "first 1");
}

TEST(MissionGrid, TheOfferOpensElevenLevelsButNeverClosesAnyAndPressLevelStoresTheChoice) {
  {
    MissionGrid g;
    g.open();
    g.grid->Unlocked_Levels();
    EXPECT_EQ(g.openCount(), 11);
    // The offer stores 10, which opens indices 0 to 10, eleven levels.
    EXPECT_EQ(g.world.store().readInt("_LevelUnlock"), 10);
    g.grid->PressLevel(4);
    EXPECT_EQ(g.world.store().readInt("_Level"), 4);
  }
  MissionGrid further;
  // 11 is above what the offer stores, so writing 10 without comparing would lock the last level
  // again.
  Preferences::of(further.world).SetUnlockLevel(11);
  further.open();
  further.grid->Unlocked_Levels();
  EXPECT_EQ(further.world.store().readInt("_LevelUnlock"), 11) << "the offer never takes back";
  EXPECT_EQ(further.openCount(), 12);
}

}  // namespace
}  // namespace aloft::test
