/*
 * Ties the menu behaviour classes to the type names under which the registry knows them, in one
 * function that takes the registry from its caller and keeps no state of its own.
 */
#include "menus/menus_types.h"

#include "menus/daily_reward.h"
#include "menus/flight_school_grid.h"
#include "menus/hangar_caption.h"
#include "menus/internet_checker.h"
#include "menus/level_runs.h"
#include "menus/level_selection.h"
#include "menus/loading.h"
#include "menus/loading_panel.h"
#include "menus/main_menu_controller.h"
#include "menus/quit_button.h"
#include "menus/rescue_loading_panel.h"
#include "menus/runs_panel.h"
#include "menus/share_buttons.h"
#include "menus/simple_loading.h"
#include "menus/sound_control.h"
#include "menus/splash.h"
#include "menus/survival_loading_panel.h"

namespace aloft {

// The string, not the C++ class name, is the registered name, so a class can be renamed freely
// while its string must stay as the scenes spell it.
void registerMenuTypes(TypeRegistry& registry) {
  registry.add<Splash>("Splash");
  // Several names differ from their class: here "MainM", and below "share", "quitApp",
  // "SurvivalPanelSurvival" and "LvlManager".
  registry.add<MainMenuController>("MainM");
  registry.add<HangarCaption>("HangarCaption");
  registry.add<DailyReward>("DailyReward");
  registry.add<SoundControl>("SoundControl");
  registry.add<ShareButtons>("share");
  registry.add<QuitButton>("quitApp");
  registry.add<InternetChecker>("InternetChecker");
  registry.add<LoadingPanel>("LoadingPanel");
  registry.add<Loading>("Loading");
  registry.add<SurvivalLoadingPanel>("SurvivalPanelSurvival");
  registry.add<RescueLoadingPanel>("RescueLoadingPanel");
  registry.add<FlightSchoolGrid>("LvlManager");
  registry.add<LevelSelection>("LevelSelection");
  registry.add<LevelRuns>("LevelRuns");
  registry.add<RunsPanel>("RunsPanel");
  registry.add<SimpleLoading>("SimpleLoading");
}

}  // namespace aloft
