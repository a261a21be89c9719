/*
 * Adds up the player's time inside over all visits and completes the lesson through the manager.
 */
#include "flightschool/start_lvl_complete.h"

#include "platform/core/live_behaviours.h"
#include "platform/core/world.h"

namespace aloft {

void StartLvlComplete::describe(TypeBuilder<StartLvlComplete>& type) {
  type.field("timerlvlcomp", &StartLvlComplete::timerlvlcomp);
}

void StartLvlComplete::triggerStay(Collider& other) {
  if (!flight_school::isPlayer(other) || !step_.take()) return;
  timerlvlcomp += static_cast<float>(world().time().deltaTime());
  // Two visits of 20 s are enough, as 40 exceeds 35. Exactly 35 is not.
  if (timerlvlcomp <= kCompleteAfter) return;
  if (FlightSchoolManager* manager = live<FlightSchoolManager>(world())) manager->completeLesson();
}

}  // namespace aloft
