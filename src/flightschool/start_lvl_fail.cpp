/*
 * Reacts to the hazard tag, not the player's, and passes the failure to the manager.
 */
#include "flightschool/start_lvl_fail.h"
#include "platform/core/live_behaviours.h"

namespace aloft {

void StartLvlFail::describe(TypeBuilder<StartLvlFail>& type) {
  type.field("planeairportnear", &StartLvlFail::planeairportnear);
  type.field("planesource", &StartLvlFail::planesource);
}

void StartLvlFail::triggerEnter(Collider& other) {
  if (!other.object().compareTag(flight_school::kHazardTag)) return;
  if (FlightSchoolManager* manager = live<FlightSchoolManager>(world())) manager->onlevelfail();
  // Outside the manager check, so the sound is played even when there is no manager.
  flight_school::playSound(planesource, planeairportnear);
}

}  // namespace aloft
