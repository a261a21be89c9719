#pragma once
// A wheel on a ray-cast suspension. It sits on a child of a Rigidbody's object; every physics step
// it casts from its position down the body's up axis, and while the ground is within reach it
// pushes the body up with a spring and damper, grips sideways, rolls with a little resistance and
// drives with `motorTorque` / `radius` along the body's forward axis.

#include <glm/glm.hpp>

#include "platform/core/type_registry.h"

namespace aloft {

class Rigidbody;

class WheelCollider : public Behaviour {
 public:
  static void describe(TypeBuilder<WheelCollider>& type);

  float radius = 0.3f;              // units
  float suspensionDistance = 0.3f;  // travel of the spring, units
  float spring = 100.0f;            // force per unit of compression
  float damper = 10.0f;             // force per unit/s of compression speed
  float motorTorque = 0.0f;         // torque units; drive force = motorTorque / radius
  float brakeTorque = 0.0f;         // torque units; braking force = brakeTorque / radius
  float rollingResistance = 0.01f;  // share of the load that resists rolling
  float grip = 1.0f;                // friction coefficient against the ground
  glm::vec3 center{0.0f};           // wheel centre in the object's local frame

  bool isGrounded() const { return grounded_; }
  float compression() const { return compression_; }  // units, 0 when airborne
  Rigidbody* attachedRigidbody() const;

  void activated() override;
  void deactivated() override;

  // ---- Engine side: the physics service records the outcome of each step here ----
  void setGroundState(bool grounded, float compression) {
    grounded_ = grounded;
    compression_ = compression;
  }

 private:
  bool grounded_ = false;
  float compression_ = 0.0f;
};

}  // namespace aloft
