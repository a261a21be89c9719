#pragma once
// A bomb's hit volume: when a bomb enters, the explosion shows, and 2 s of game time later the
// running mode's fail sequence starts.

#include "platform/core/type_registry.h"

namespace aloft {

class WinFailScript : public Behaviour {
 public:
  static void describe(TypeBuilder<WinFailScript>& type);

  Ref<SceneObject> BombPar;  // explosion effect

  void triggerEnter(Collider& other) override;

 private:
  Routine bombparFalsen();
};

}  // namespace aloft
