/*
 * Gives a body one interface whether or not the physics service has bound an engine body to it.
 * Velocities come from the engine body when there is one and from staged copies otherwise, while
 * poses fall back to the object's transform. Setters refuse non-finite input through reportFault,
 * which also stops the body, so a bad value costs it its motion. Placing a body updates transform,
 * engine pose and synced pose together, and drawnPose relies on that agreement.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/world.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/physics.h"

namespace aloft {

void Rigidbody::describe(TypeBuilder<Rigidbody>& type) {
  type.field("mass", &Rigidbody::mass);
  type.field("drag", &Rigidbody::drag);
  type.field("angularDrag", &Rigidbody::angularDrag);
  type.field("useGravity", &Rigidbody::useGravity);
  type.field("isKinematic", &Rigidbody::isKinematic);
  type.field("gravity", &Rigidbody::gravity);
}

void Rigidbody::activated() {
  world().physics().addBody(*this);
}

void Rigidbody::deactivated() {
  // Looks the service up instead of assuming it, so deactivation does nothing when the world has
  // no Physics to leave.
  if (Physics* physics = world().findService<Physics>()) physics->removeBody(*this);
}

glm::vec3 Rigidbody::velocity() const {
  return engineBody_ ? toGlm(engineBody_->getLinearVelocity()) : stagedVelocity_;
}

void Rigidbody::setVelocity(const glm::vec3& v) {
  if (!finite(v)) return reportFault("non-finite velocity handed in");
  if (engineBody_) {
    engineBody_->setLinearVelocity(toBt(v));
  } else {
    stagedVelocity_ = v;
  }
}

glm::vec3 Rigidbody::angularVelocity() const {
  return engineBody_ ? toGlm(engineBody_->getAngularVelocity()) : stagedAngularVelocity_;
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
  if (!finite(w)) return reportFault("non-finite angular velocity handed in");
  if (engineBody_) {
    engineBody_->setAngularVelocity(toBt(w));
  } else {
    stagedAngularVelocity_ = w;
  }
}

glm::vec3 Rigidbody::pointVelocity(const glm::vec3& worldPoint) const {
  if (!engineBody_) return stagedVelocity_;
  // The engine wants the offset from the centre of mass in world axes and adds spin × offset to
  // the linear velocity: a spin of (0, 2, 0) at offset (3, 0, 0) adds (0, 0, -6).
  const btVector3 relative = toBt(worldPoint) - engineBody_->getCenterOfMassPosition();
  return toGlm(engineBody_->getVelocityInLocalPoint(relative));
}

glm::vec3 Rigidbody::position() const {
  return engineBody_ ? toGlm(engineBody_->getWorldTransform().getOrigin()) : transform().position();
}

glm::quat Rigidbody::rotation() const {
  return engineBody_ ? toGlm(engineBody_->getWorldTransform().getRotation())
                     : transform().rotation();
}

void Rigidbody::setPosition(const glm::vec3& p) {
  if (!finite(p)) return reportFault("non-finite position handed in");
  transform().setPosition(p);
  // Moving the start of the blend as well makes a placed body appear at p at once instead of
  // sliding there from its old position.
  stepStartPosition_ = p;
  if (engineBody_) {
    btTransform pose = engineBody_->getWorldTransform();
    pose.setOrigin(toBt(p));
    engineBody_->setWorldTransform(pose);
    engineBody_->setInterpolationWorldTransform(pose);
  }
  markSynced();
}

void Rigidbody::setRotation(const glm::quat& r) {
  if (!finite(r)) return reportFault("non-finite rotation handed in");
  // Scaled input is accepted: (2, 0, 0, 0) is stored as (1, 0, 0, 0).
  const glm::quat unit = glm::normalize(r);
  transform().setRotation(unit);
  stepStartRotation_ = unit;
  if (engineBody_) {
    btTransform pose = engineBody_->getWorldTransform();
    pose.setRotation(toBt(unit));
    engineBody_->setWorldTransform(pose);
    engineBody_->setInterpolationWorldTransform(pose);
  }
  markSynced();
}

void Rigidbody::addForce(const glm::vec3& force) {
  if (!finite(force)) return reportFault("non-finite force handed in");
  // Unlike a velocity, a force is not staged: without an engine body it is dropped.
  if (engineBody_) engineBody_->applyCentralForce(toBt(force));
}

void Rigidbody::addTorque(const glm::vec3& torque) {
  if (!finite(torque)) return reportFault("non-finite torque handed in");
  if (engineBody_) engineBody_->applyTorque(toBt(torque));
}

void Rigidbody::stop() {
  stagedVelocity_ = glm::vec3(0.0f);
  stagedAngularVelocity_ = glm::vec3(0.0f);
  if (engineBody_) {
    engineBody_->setLinearVelocity(btVector3(0, 0, 0));
    engineBody_->setAngularVelocity(btVector3(0, 0, 0));
    engineBody_->clearForces();
  }
}

void Rigidbody::reportFault(const char* what) {
  // Only the log line is held back on repeats; the step flag and the stop apply to every fault.
  if (!faultReported_)
    world().log().writef("Rigidbody \"{}\": {}; the body is stopped", object().path(), what);
  faultReported_ = true;
  faultThisStep_ = true;
  stop();
}

std::optional<Rigidbody::Pose> Rigidbody::drawnPose(double fraction) const {
  if (!engineBody_ || isKinematic || !stepped_) return std::nullopt;
  const glm::vec3 p = transform().position();
  const glm::quat q = transform().rotation();
  // An exact comparison, so even the smallest move made directly on the transform turns blending
  // off.
  if (p != syncedPosition || q != syncedRotation) return std::nullopt;
  const float t = static_cast<float>(fraction);
  // With x going from 10 to 14 over the step, a fraction of 0.25 draws 11.
  return Pose{glm::mix(stepStartPosition_, p, t), glm::slerp(stepStartRotation_, q, t)};
}

// Reads the pose back from the transform, so rounding there cannot look like a move to drawnPose.
void Rigidbody::markSynced() {
  syncedPosition = transform().position();
  syncedRotation = transform().rotation();
}

}  // namespace aloft
