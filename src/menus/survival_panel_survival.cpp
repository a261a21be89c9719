/*
 * Hides the MRec advert before it asks the scene manager for the scene 2ndMode.
 */
#include "menus/survival_panel_survival.h"

#include "platform/core/scene_manager.h"
#include "platform/core/world.h"

namespace aloft {

void SurvivalPanelSurvival::LoadNextSceneHome() {
  hideMRec();
  world().scenes().load("2ndMode");
}

}  // namespace aloft
