/*
 * Adds up the player's time inside the zone and drives the shared warning hint and the lesson's
 * failure from that one total.
 */
#include "flightschool/start_low_altitude_trigger.h"

#include "platform/core/live_behaviours.h"
#include "platform/core/world.h"

namespace aloft {

void StartLowAltitudeTrigger::describe(TypeBuilder<StartLowAltitudeTrigger>& type) {
  type.field("timeralitude", &StartLowAltitudeTrigger::timeralitude);
}

void StartLowAltitudeTrigger::triggerStay(Collider& other) {
  // The tag test must come first: another body would otherwise use up the step's single count.
  if (!flight_school::isPlayer(other) || !step_.take()) return;
  FlightSchoolManager* manager = live<FlightSchoolManager>(world());
  if (!manager || manager->lessonOver()) return;
  timeralitude += static_cast<float>(world().time().deltaTime());
  // The total survives leaving: 4 s inside, then a second visit of just over 1 s, brings the
  // warning up.
  if (timeralitude > kWarnAfter) {
    // Once each time the warning comes up, not fifty times a second.
    if (!warned_) world().log().write("Low Altitude stay");
    warned_ = true;
    flight_school::showHint(world(), &FlightSchoolManager::lowAltitudeHint, true);
  }
  if (timeralitude > kFailAfter) {
    world().log().write("level fail alitude");
    // Hidden before failing, because later stay reports return early once the lesson is over.
    flight_school::showHint(world(), &FlightSchoolManager::lowAltitudeHint, false);
    manager->onlevelfail();
  }
}

void StartLowAltitudeTrigger::triggerLeave(Collider& other) {
  if (!flight_school::isPlayer(other)) return;
  world().log().write("Low Altitude exxxiitt");
  warned_ = false;
  flight_school::showHint(world(), &FlightSchoolManager::lowAltitudeHint, false);
}

}  // namespace aloft
