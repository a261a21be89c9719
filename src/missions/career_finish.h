#pragma once
// The Career finish volume: when the player's aircraft enters, it plays the level group's cut
// scene (with confetti and a camera switch where the group has them) and then starts the
// manager's win routine.

#include "platform/core/type_registry.h"

namespace aloft {

class CareerFinish : public Behaviour {
 public:
  static void describe(TypeBuilder<CareerFinish>& type);

  Ref<SceneObject> ConfettiPar;  // optional
  Ref<SceneObject> Player;       // optional; hidden when cut scene 0 starts
  Ref<SceneObject> cam2;         // optional; switched on 5 s into cut scene 1
  Ref<SceneObject> cam1;         // switched off at the same moment

  void triggerEnter(Collider& other) override;

 private:
  Routine cutFalsen(Ref<SceneObject> aircraft, int cutscene, double wait);
  Routine confetticro(double wait);
  Routine cam2True();
};

}  // namespace aloft
