/*
 * Requests the scene Mainmenu, without a call to hideMRec first.
 */
#include "menus/splash.h"

#include "platform/core/scene_manager.h"
#include "platform/core/world.h"

namespace aloft {

void Splash::LoadNextSceneHome() {
  world().scenes().load("Mainmenu");
}

}  // namespace aloft
