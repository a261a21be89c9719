#pragma once
// A camera that trails its target: `distance` behind it along the target's facing, or, once
// switched, along its direction of travel (the velocity of the target's Rigidbody), and `height`
// above; it eases towards that place at `followSpeed` per second of game time and looks at the
// target. Below `minimumSpeed` the direction of travel keeps its last value. It never goes into
// the ground or anything solid under it: a nose pulled up near the ground would otherwise swing it
// below the surface, and the view would be the inside of the world.

#include <glm/glm.hpp>

#include "platform/core/type_registry.h"

namespace aloft {

class FollowCamera : public Behaviour {
 public:
  static void describe(TypeBuilder<FollowCamera>& type);

  Ref<SceneObject> target;
  float distance = 8.0f;         // units
  float height = 2.0f;           // units
  float followSpeed = 3.0f;      // per second; 0 snaps to the place at once
  float minimumSpeed = 0.5f;     // units/s
  bool followVelocity = false;   // trail the direction of travel instead of the facing
  float groundClearance = 1.5f;  // units kept between the camera and the solid surface under it

  void setFollowVelocity(bool on) { followVelocity = on; }

  void lateFrame() override;

 private:
  glm::vec3 direction();
  glm::vec3 keptAboveGround(glm::vec3 place, glm::vec3 focus) const;
  glm::vec3 lastTravel_{0.0f, 0.0f, 1.0f};
};

}  // namespace aloft
