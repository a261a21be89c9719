#include "game/level_end.h"

#include "missions/game_manager_2nd.h"

namespace aloft {

namespace {

bool showing(const Ref<SceneObject>& panel) {
  return panel && panel->activeInHierarchy();
}

}  // namespace

LevelEnd levelEnd(const World&) {
  if (const GameManager2nd* career = GameManager2nd::instance.get()) {
    if (showing(career->WinPanel)) return LevelEnd::Won;
    if (showing(career->FailPanel)) return LevelEnd::Failed;
  }
  return LevelEnd::Playing;
}

}  // namespace aloft
