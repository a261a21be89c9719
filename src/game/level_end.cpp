/*
 * Reads a level's end from its panels and keeps no state: a running mode's win and fail panels
 * decide alone, and a live flight-school lesson is asked only when no mode runs.
 */
#include "game/level_end.h"

#include "flightschool/flight_school_manager.h"
#include "missions/mode_manager.h"
#include "missions/running_mode.h"
#include "platform/core/live_behaviours.h"

namespace aloft {

namespace {

bool showing(const Ref<SceneObject>& panel) {
  return panel && panel->activeInHierarchy();
}

LevelEnd endShownBy(const Ref<SceneObject>& winPanel, const Ref<SceneObject>& failPanel) {
  // The win panel is tested first, so it decides when both are up.
  if (showing(winPanel)) return LevelEnd::Won;
  if (showing(failPanel)) return LevelEnd::Failed;
  return LevelEnd::Playing;
}

}  // namespace

LevelEnd levelEnd(World& world) {
  if (const ModeManager* mode = runningMode(world)) {
    const ModeManager::Screens screens = mode->screens();
    return endShownBy(screens.winPanel, screens.failPanel);
  }
  if (const FlightSchoolManager* lesson = live<FlightSchoolManager>(world))
    return endShownBy(lesson->levelcompletepanel, lesson->levelfailpanel);
  return LevelEnd::Playing;
}

}  // namespace aloft
