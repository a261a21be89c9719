#pragma once
// A rigid body: moves its object (and the colliders below it) under forces, gravity and contacts.
//
// Drag works per step as velocity × max(0, 1 − drag × dt), angular velocity likewise with
// `angularDrag`. Forces and torques are world-space and continuous: each one added during a
// physics step acts over that step and is divided by the mass or the inertia by the engine.
// Gravity belongs to the body. A kinematic body follows its object's transform and pushes others.
// A non-finite value handed in, or a state that turns non-finite, is written to the log and the
// body stopped at its last sound pose.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>

#include "platform/core/type_registry.h"

class btRigidBody;

namespace aloft {

class Rigidbody : public Behaviour {
 public:
  static void describe(TypeBuilder<Rigidbody>& type);

  float mass = 1.0f;          // mass units
  float drag = 0.0f;          // linear drag, per second
  float angularDrag = 0.05f;  // angular drag, per second
  bool useGravity = true;
  bool isKinematic = false;
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};  // units/s², used while useGravity is on

  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;  // radians/s, world axes
  void setAngularVelocity(const glm::vec3& w);
  // Velocity of the body's material at a world point.
  glm::vec3 pointVelocity(const glm::vec3& worldPoint) const;

  glm::vec3 position() const;
  glm::quat rotation() const;
  void setPosition(const glm::vec3& p);
  void setRotation(const glm::quat& r);

  void addForce(const glm::vec3& force);
  void addTorque(const glm::vec3& torque);

  // Zeroes both velocities and the forces gathered so far.
  void stop();

  struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  // The pose to draw: `fraction` (0..1) of the way from the start of the last physics step to its
  // end. None when there is nothing to blend: a kinematic body, one not yet stepped, or one that
  // game code has placed since the step (it shows where it was put).
  std::optional<Pose> drawnPose(double fraction) const;

  void activated() override;
  void deactivated() override;

  // ---- Engine side: used by the physics service only ----
  btRigidBody* engineBody() const { return engineBody_; }
  void bindEngineBody(btRigidBody* body) { engineBody_ = body; }
  // Logs once until the body is sound again, then stops it.
  void reportFault(const char* what);
  void clearFault() { faultReported_ = false; }
  glm::vec3 syncedPosition{0.0f};  // world pose last exchanged with the engine
  glm::quat syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};

 private:
  friend class Physics;
  void markSynced();

  btRigidBody* engineBody_ = nullptr;  // owned by the physics service while registered
  glm::vec3 stagedVelocity_{0.0f};     // kept while the body is not registered
  glm::vec3 stagedAngularVelocity_{0.0f};
  bool faultReported_ = false;
  bool faultThisStep_ = false;         // a fault was reported since the last engine step
  glm::vec3 stepStartPosition_{0.0f};  // world pose at the start of the last step
  glm::quat stepStartRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool stepped_ = false;  // the engine has moved it at least once
};

}  // namespace aloft
