/*
 * Binds the flight-school behaviour classes to the names they are registered under. One call to
 * registerFlightSchoolTypes makes all the add calls, so a behaviour missing from its list gets no
 * name here. Several names differ from the class they stand for, such as "GameManager1" for
 * FlightSchoolManager, so renaming a class need not touch its string.
 */
#include "flightschool/flightschool_types.h"

#include "flightschool/contact_probe.h"
#include "flightschool/flight_school_manager.h"
#include "flightschool/gate_marker.h"
#include "flightschool/level_manager.h"
#include "flightschool/level_objects.h"
#include "flightschool/plane_trigger.h"
#include "flightschool/speed_slow_trigger.h"
#include "flightschool/start_enter.h"
#include "flightschool/start_low_altitude_trigger.h"
#include "flightschool/start_lvl_complete.h"
#include "flightschool/start_lvl_fail.h"
#include "flightschool/start_trigger_controller.h"
#include "flightschool/take_off_popup.h"
#include "flightschool/waypoint_hint.h"

namespace aloft {

void registerFlightSchoolTypes(TypeRegistry& registry) {
  registry.add<FlightSchoolManager>("GameManager1");
  registry.add<LevelObjects>("LevelObjects");
  registry.add<LevelManager>("LevelManager");
  registry.add<StartEnter>("StartEnter");
  registry.add<StartLowAltitudeTrigger>("StartLowAltitudeTrigger");
  registry.add<StartLvlComplete>("StartLvlComplete");
  registry.add<StartLvlFail>("StartLvlFail");
  registry.add<SpeedSlowTrigger>("trigerforspeedslow");
  // Three names here look alike but lead to different classes: "Starttrigerhit" is WaypointHint,
  // "Starttrigertest" is GateMarker and "StartTriggerPopup" is TakeOffPopup.
  registry.add<WaypointHint>("Starttrigerhit");
  registry.add<TakeOffPopup>("StartTrigerPopup");
  registry.add<GateMarker>("Starttrigertest");
  registry.add<StartTriggerController>("StartTriggerController");
  registry.add<PlaneTrigger>("PlaneTrigger");
  registry.add<ContactProbe>("Collide");
}

}  // namespace aloft
