/*
 * Picks which level object of the scene is active, once, at initialisation.
 */
#include "flightschool/level_manager.h"

#include "platform/core/world.h"
#include "progress/preferences.h"

namespace aloft {

void LevelManager::describe(TypeBuilder<LevelManager>& type) {
  type.field("Levels", &LevelManager::Levels);
  type.field("isTesting", &LevelManager::isTesting);
  type.field("TestLevel", &LevelManager::TestLevel);
}

void LevelManager::initialise() {
  world().log().writef(".........Levels LEngth {}", Levels.size());
  Preferences& preferences = Preferences::of(world());
  if (isTesting) {
    // Test mode also stores its number, so later readers of Preferences see the test level as the
    // chosen one.
    preferences.SetLevel(TestLevel);
    if (TestLevel >= 1 && TestLevel <= static_cast<int>(Levels.size())) {
      setActive(Levels[TestLevel - 1], true);
    } else {
      world().log().writef("Test level {} is not one of the {} levels", TestLevel, Levels.size());
    }
    return;
  }
  // Stored levels count from 1: level 3 shows Levels[2]. A number outside the list hides them all.
  for (std::size_t i = 0; i < Levels.size(); ++i)
    setActive(Levels[i], preferences.Level() == static_cast<int>(i) + 1);
}

}  // namespace aloft
