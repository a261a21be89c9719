/*
 * Adds the menu's types to the type registry, each under a string that matches its C++ class name,
 * including the lower-case share and quitApp. The string is written out separately from the
 * template argument, so renaming a class does not change its registered name. A further menu type
 * needs its header included and its own add call in registerMenuTypes.
 */
#include "menus/menus_types.h"

#include "menus/airplane_select.h"
#include "menus/daily_reward.h"
#include "menus/hangar_caption.h"
#include "menus/helicopter_select.h"
#include "menus/internet_checker.h"
#include "menus/level_selection.h"
#include "menus/loading.h"
#include "menus/loading_panel.h"
#include "menus/lvl_manager.h"
#include "menus/main_m.h"
#include "menus/quit_app.h"
#include "menus/rescue_loading_panel.h"
#include "menus/share.h"
#include "menus/simple_loading.h"
#include "menus/sound_control.h"
#include "menus/splash.h"
#include "menus/survival_panel_survival.h"

namespace aloft {

void registerMenuTypes(TypeRegistry& registry) {
  registry.add<AirplaneSelect>("AirplaneSelect");
  registry.add<HelicopterSelect>("HelicopterSelect");
  registry.add<Splash>("Splash");
  registry.add<MainM>("MainM");
  registry.add<HangarCaption>("HangarCaption");
  registry.add<DailyReward>("DailyReward");
  registry.add<SoundControl>("SoundControl");
  registry.add<share>("share");
  registry.add<quitApp>("quitApp");
  registry.add<InternetChecker>("InternetChecker");
  registry.add<LoadingPanel>("LoadingPanel");
  registry.add<Loading>("Loading");
  registry.add<SurvivalPanelSurvival>("SurvivalPanelSurvival");
  registry.add<RescueLoadingPanel>("RescueLoadingPanel");
  registry.add<LvlManager>("LvlManager");
  registry.add<LevelSelection>("LevelSelection");
  registry.add<SimpleLoading>("SimpleLoading");
}

}  // namespace aloft
