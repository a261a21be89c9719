/*
 * Entering the volume as "Player" starts a routine that shows the hint, waits, then hides it.
 */
#include "missions/tutorial_script.h"

#include "missions/mode_manager.h"
#include "missions/running_mode.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"

namespace aloft {

void TutorialScript::triggerEnter(Collider& other) {
  if (!other.object().compareTag("Player")) return;
  startRoutine(showPointer());
}

namespace {

// Looks the mode up on each call, so no pointer is held across the wait; without a mode or hint it
// does nothing.
void showHint(World& world, bool show) {
  if (ModeManager* mode = runningMode(world))
    if (SceneObject* hint = mode->pointingHint()) hint->setActive(show);
}

}  // namespace

Routine TutorialScript::showPointer() {
  showHint(world(), true);
  co_await waitRealSeconds(3.5);
  showHint(world(), false);
}

}  // namespace aloft
