#include "flightschool/take_off_popup.h"

#include "platform/core/world.h"

namespace aloft {

void TakeOffPopup::initialise() {
  flight_school::showHint(&FlightSchoolManager::tiltbackimgtxt, true);
  flight_school::showHint(&FlightSchoolManager::throttleHandleUpHint, true);
}

void TakeOffPopup::triggerEnter(Collider& other) {
  if (!flight_school::isPlayer(other)) return;
  flight_school::showHint(&FlightSchoolManager::tiltbackimgtxt, false);
  flight_school::showHint(&FlightSchoolManager::throttleHandleUpHint, false);
  world().log().write("triger popup is enter");
}

}  // namespace aloft
