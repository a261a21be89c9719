#include "menus/menus_types.h"

#include "menus/airplane_select.h"
#include "menus/career_continue.h"
#include "menus/helicopter_select.h"
#include "menus/loading_panel.h"
#include "menus/rescue_loading_panel.h"
#include "menus/splash.h"
#include "menus/survival_panel_survival.h"
#include "menus/level_selection.h"
#include "menus/lvl_manager.h"

namespace aloft {

void registerMenuTypes(TypeRegistry& registry) {
  registry.add<AirplaneSelect>("AirplaneSelect");
  registry.add<CareerContinue>("CareerContinue");
  registry.add<HelicopterSelect>("HelicopterSelect");
  registry.add<Splash>("Splash");
  registry.add<LoadingPanel>("LoadingPanel");
  registry.add<SurvivalPanelSurvival>("SurvivalPanelSurvival");
  registry.add<RescueLoadingPanel>("RescueLoadingPanel");
  registry.add<LvlManager>("LvlManager");
  registry.add<LevelSelection>("LevelSelection");
}

}  // namespace aloft
