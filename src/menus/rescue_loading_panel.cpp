/*
 * Hides the MRec advert before it asks the scene manager for the scene 3rdMode.
 */
#include "menus/rescue_loading_panel.h"

#include "platform/core/scene_manager.h"
#include "platform/core/world.h"

namespace aloft {

void RescueLoadingPanel::LoadNextSceneHome() {
  hideMRec();
  world().scenes().load("3rdMode");
}

}  // namespace aloft
