/*
 * Checks that the contact has a collider before isPlayer takes it by reference, then logs player
 * contacts.
 */
#include "flightschool/contact_probe.h"

#include "platform/core/world.h"
#include "platform/physics/contact.h"

namespace aloft {

void ContactProbe::contactEnter(const Contact& contact) {
  if (contact.collider && flight_school::isPlayer(*contact.collider))
    world().log().write("collision working");
}

}  // namespace aloft
