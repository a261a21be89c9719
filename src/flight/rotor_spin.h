#pragma once
// A helicopter rotor turning with the engine: the object spins about its own `axis` at
// `idleTurns` turns per second of game time with the throttle closed, rising to `fullTurns` at
// full throttle. It only reads the flight state of the aircraft it belongs to, so slow motion and
// pause slow and stop it with everything else.

#include <glm/glm.hpp>

#include "platform/core/type_registry.h"

namespace aloft {

class AeroplaneController;

class RotorSpin : public Behaviour {
 public:
  static void describe(TypeBuilder<RotorSpin>& type);

  glm::vec3 axis{0.0f, 1.0f, 0.0f};  // local spin axis; a main rotor turns about +Y
  float idleTurns = 1.5f;            // turns per second at zero throttle
  float fullTurns = 6.0f;            // turns per second at full throttle

  // Turns per second for the aircraft's present throttle.
  float turnsPerSecond() const;

  void initialise() override;
  void frame() override;

 private:
  Ref<AeroplaneController> aircraft_;
};

}  // namespace aloft
