/*
 * Calls hideMRec before loading the scene "1st Mode".
 */
#include "menus/loading_panel.h"

#include "platform/core/scene_manager.h"
#include "platform/core/world.h"

namespace aloft {

void LoadingPanel::LoadNextSceneHome() {
  hideMRec();
  world().scenes().load("1st Mode");
}

}  // namespace aloft
