#include "missions/tutorial_script.h"

#include "missions/game_manager_2nd.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"

namespace aloft {

void TutorialScript::triggerEnter(Collider& other) {
  if (!other.object().compareTag("Player")) return;
  startRoutine(showPointer());
}

Routine TutorialScript::showPointer() {
  if (GameManager2nd* career = GameManager2nd::instance.get())
    if (SceneObject* hint = career->pointing.get()) hint->setActive(true);
  co_await waitRealSeconds(3.5);
  if (GameManager2nd* career = GameManager2nd::instance.get())
    if (SceneObject* hint = career->pointing.get()) hint->setActive(false);
}

}  // namespace aloft
