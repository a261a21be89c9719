/*
 * Keeps the gate's state in the marker's material colour alone: initialise() sets red, the
 * player's entry sets green, and nothing here turns it back.
 */
#include "flightschool/starttrigertest.h"

#include "platform/core/world.h"

namespace aloft {

void Starttrigertest::describe(TypeBuilder<Starttrigertest>& type) {
  type.field("planeairportnear", &Starttrigertest::planeairportnear);
  type.field("planesource", &Starttrigertest::planesource);
  type.field("sprite", &Starttrigertest::sprite);
}

void Starttrigertest::initialise() {
  if (MeshRenderer* marker = sprite.get()) marker->material.color = {1.0f, 0.0f, 0.0f, 1.0f};
}

void Starttrigertest::triggerEnter(Collider& other) {
  // This comes before the tag test because the sound is meant for other bodies too.
  flight_school::playSound(planesource, planeairportnear);
  if (!flight_school::isPlayer(other)) return;
  world().log().write("triger is enter");
  // Without a marker the gate still plays its sound and logs.
  if (MeshRenderer* marker = sprite.get()) marker->material.color = {0.0f, 1.0f, 0.0f, 1.0f};
}

void Starttrigertest::triggerLeave(Collider& other) {
  if (flight_school::isPlayer(other)) world().log().write("Exit");
}

}  // namespace aloft
