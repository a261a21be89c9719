/*
 * Paints a marker red at initialisation and green when the player's aircraft enters; leaving only
 * writes a log line, so the marker stays green.
 */
#include "flightschool/gate_marker.h"

#include "platform/core/world.h"

namespace aloft {

void GateMarker::describe(TypeBuilder<GateMarker>& type) {
  type.field("planeairportnear", &GateMarker::planeairportnear);
  type.field("planesource", &GateMarker::planesource);
  type.field("sprite", &GateMarker::sprite);
}

void GateMarker::initialise() {
  if (MeshRenderer* marker = sprite.get()) marker->material.color = {1.0f, 0.0f, 0.0f, 1.0f};
}

void GateMarker::triggerEnter(Collider& other) {
  // Comes before the tag test on purpose of the gate's rule: a collider without the player tag
  // sounds it too.
  flight_school::playSound(planesource, planeairportnear);
  if (!flight_school::isPlayer(other)) return;
  world().log().write("triger is enter");
  if (MeshRenderer* marker = sprite.get()) marker->material.color = {0.0f, 1.0f, 0.0f, 1.0f};
}

void GateMarker::triggerLeave(Collider& other) {
  if (flight_school::isPlayer(other)) world().log().write("Exit");
}

}  // namespace aloft
