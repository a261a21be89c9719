/*
 * Enters the flight-school behaviours in the registry, each under a text name, so that the
 * manager, the lesson layouts and the trigger volumes can be created by name. It only fills the
 * registry and builds no objects.
 */
#include "flightschool/flightschool_types.h"

#include "flightschool/collide.h"
#include "flightschool/game_manager1.h"
#include "flightschool/level_manager.h"
#include "flightschool/level_objects.h"
#include "flightschool/plane_trigger.h"
#include "flightschool/start_enter.h"
#include "flightschool/start_low_altitude_trigger.h"
#include "flightschool/start_lvl_complete.h"
#include "flightschool/start_lvl_fail.h"
#include "flightschool/start_triger_popup.h"
#include "flightschool/start_trigger_controller.h"
#include "flightschool/starttrigerhit.h"
#include "flightschool/starttrigertest.h"
#include "flightschool/trigerforspeedslow.h"

namespace aloft {

void registerFlightSchoolTypes(TypeRegistry& registry) {
  // Each string matches its class letter for letter, including the lower-case trigerforspeedslow
  // and the differing capitals of Starttrigerhit and StartTrigerPopup. A new behaviour needs its
  // own line here as well as its include above.
  registry.add<GameManager1>("GameManager1");
  registry.add<LevelObjects>("LevelObjects");
  registry.add<LevelManager>("LevelManager");
  registry.add<StartEnter>("StartEnter");
  registry.add<StartLowAltitudeTrigger>("StartLowAltitudeTrigger");
  registry.add<StartLvlComplete>("StartLvlComplete");
  registry.add<StartLvlFail>("StartLvlFail");
  registry.add<trigerforspeedslow>("trigerforspeedslow");
  registry.add<Starttrigerhit>("Starttrigerhit");
  registry.add<StartTrigerPopup>("StartTrigerPopup");
  registry.add<Starttrigertest>("Starttrigertest");
  registry.add<StartTriggerController>("StartTriggerController");
  registry.add<PlaneTrigger>("PlaneTrigger");
  registry.add<Collide>("Collide");
}

}  // namespace aloft
