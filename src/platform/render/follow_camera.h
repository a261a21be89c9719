#pragma once
// Keeps its object (a camera) behind and above a target, easing towards that place so the view
// stays smooth when the target rolls or jinks. Runs in the late pass, after everything has moved.

#include <glm/glm.hpp>

#include "platform/core/type_registry.h"

namespace aloft {

class FollowCamera : public Behaviour {
 public:
  static void describe(TypeBuilder<FollowCamera>& type);

  Ref<SceneObject> target;
  glm::vec3 offset{0.0f, 3.0f, -10.0f};  // in the target's frame, metres
  float lookAhead = 10.0f;               // metres in front of the target to look at
  float smoothing = 4.0f;                // per second; higher follows more tightly

  void initialise() override;
  void lateFrame() override;
  // Moves towards the follow place as if `seconds` had passed.
  void follow(float seconds);
};

}  // namespace aloft
