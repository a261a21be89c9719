#include "flightschool/plane_trigger.h"
#include "platform/core/live_behaviours.h"

namespace aloft {

void PlaneTrigger::describe(TypeBuilder<PlaneTrigger>& type) {
  type.field("object1", &PlaneTrigger::object1);
  type.field("object2", &PlaneTrigger::object2);
  type.field("Player", &PlaneTrigger::Player);
}

void PlaneTrigger::triggerEnter(Collider& other) {
  if (flight_school::isPlayer(other)) startRoutine(HandleLevelComplete());
}

Routine PlaneTrigger::HandleLevelComplete() {
  setActive(object1, true);
  setActive(Player, false);
  setActive(object2, true);
  co_await waitSeconds(4.0);
  // A lesson that failed (or completed) in the meantime stays as it ended.
  if (FlightSchoolManager* manager = live<FlightSchoolManager>(world())) manager->completeLesson();
}

}  // namespace aloft
