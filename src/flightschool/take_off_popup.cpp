/*
 * Shows two of the manager's hints at initialisation and hides both when the player enters.
 */
#include "flightschool/take_off_popup.h"

#include "platform/core/world.h"

namespace aloft {

void TakeOffPopup::initialise() {
  // Both calls do nothing without a live manager, so it has to exist by this point.
  flight_school::showHint(world(), &FlightSchoolManager::tiltbackimgtxt, true);
  flight_school::showHint(world(), &FlightSchoolManager::throttleHandleUpHint, true);
}

void TakeOffPopup::triggerEnter(Collider& other) {
  if (!flight_school::isPlayer(other)) return;
  flight_school::showHint(world(), &FlightSchoolManager::tiltbackimgtxt, false);
  flight_school::showHint(world(), &FlightSchoolManager::throttleHandleUpHint, false);
  world().log().write("triger popup is enter");
}

}  // namespace aloft
