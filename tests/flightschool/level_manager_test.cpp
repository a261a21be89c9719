// The level switch of the Preferences flow: the chosen level alone, a forced test level, and a
// test level outside the list.

#include <gtest/gtest.h>

#include "flightschool/level_manager.h"
#include "platform/core/world.h"
#include "platform/store/memory_store.h"
#include "progress/preferences.h"

namespace aloft::test {
namespace {

// Builds a world with an in-memory store and four level objects, and reports which of them a
// LevelManager leaves active. Each test sets the stored level or the manager's test fields first
// and then calls shown(), which switches the holder on, runs one frame and reads the flags in list
// order.
struct Levels {
  Levels() {
    world.installService<Store>(std::make_unique<MemoryStore>());
    world.log().capture(true);
    holder = &world.createObject("Levels");
    // Kept inactive so the level list and each test's settings are in place before the manager
    // first runs.
    holder->setActive(false);
    manager = &holder->addComponent<LevelManager>();
    for (int i = 0; i < 4; ++i)
      manager->Levels.push_back(&world.createObject("Level " + std::to_string(i + 1)));
  }
  std::vector<bool> shown() {
    holder->setActive(true);
    world.runFrame(0.02);
    std::vector<bool> out;
    for (const Ref<SceneObject>& level : manager->Levels)
      out.push_back(level->activeSelf());
    return out;
  }
  World world;
  SceneObject* holder = nullptr;
  LevelManager* manager = nullptr;
};

TEST(LevelManager, ShowsTheChosenLevelAloneAndNoneForAnEmptyStore) {
  {
    Levels empty;
    EXPECT_EQ(empty.shown(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(empty.world.log().contains(".........Levels LEngth 4"));
  }
  Levels chosen;
  // Levels count from 1, so 2 leaves only index 1 active.
  Preferences::of(chosen.world).SetLevel(2);
  EXPECT_EQ(chosen.shown(), (std::vector<bool>{false, true, false, false}));
}

TEST(LevelManager, ATestLevelIsStoredAndShownAndOneOutsideTheListIsOnlyLogged) {
  {
    Levels test;
    test.manager->isTesting = true;
    test.manager->TestLevel = 3;
    // All four start active and a test level hides none, so 3 gives four trues.
    EXPECT_EQ(test.shown(), (std::vector<bool>{true, true, true, true}))
        << "others left as they are";
    EXPECT_EQ(test.world.store().readInt("_Level"), 3);
  }
  Levels outside;
  outside.manager->isTesting = true;
  outside.manager->TestLevel = 9;
  // Called for its effects on store and log; the flags are ignored.
  outside.shown();
  EXPECT_EQ(outside.world.store().readInt("_Level"), 9);
  EXPECT_TRUE(outside.world.log().contains("Test level 9 is not one of the 4 levels"));
}

}  // namespace
}  // namespace aloft::test
