/*
 * Hides the manager's throttle hint and plays a sound when the player enters; nothing here shows
 * that hint again, and other bodies are ignored.
 */
#include "flightschool/start_trigger_controller.h"

namespace aloft {

void StartTriggerController::describe(TypeBuilder<StartTriggerController>& type) {
  type.field("planeairportnear", &StartTriggerController::planeairportnear);
  type.field("planesource", &StartTriggerController::planesource);
}

void StartTriggerController::triggerEnter(Collider& other) {
  if (!flight_school::isPlayer(other)) return;
  flight_school::showHint(world(), &FlightSchoolManager::throttleSpeedUpHint, false);
  flight_school::playSound(planesource, planeairportnear);
}

}  // namespace aloft
