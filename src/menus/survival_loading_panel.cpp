/*
 * Hides the MRec advert, then asks the scene manager for the scene "2ndMode".
 */
#include "menus/survival_loading_panel.h"

#include "platform/core/scene_manager.h"
#include "platform/core/world.h"

namespace aloft {

void SurvivalLoadingPanel::LoadNextSceneHome() {
  hideMRec();
  world().scenes().load("2ndMode");
}

}  // namespace aloft
