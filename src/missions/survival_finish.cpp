#include "missions/survival_finish.h"

#include "missions/survival_manager.h"
#include "platform/core/live_behaviours.h"
#include "platform/physics/collider.h"

namespace aloft {

void SurvivalFinish::triggerEnter(Collider& other) {
  SceneObject& aircraft = other.object();
  if (!aircraft.compareTag("Player")) return;
  SurvivalManager* manager = live<SurvivalManager>(world());
  if (!manager) return;
  // A level that has already failed (the defeat banner shows) is not won as well.
  if (manager->levelEnded()) return;
  manager->GameWin();
  setActive(manager->cf2, false);
  aircraft.setActive(false);
}

}  // namespace aloft
