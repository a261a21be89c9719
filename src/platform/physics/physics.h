#pragma once
// The physics service: rigid bodies, colliders, triggers, contacts, ray casts and wheels, on top of
// a rigid-body engine. It runs inside the world's fixed step (World::setPhysicsHook):
//
//   1. bodies, colliders and wheels added or removed since the last step take their places
//   2. objects moved by game code since the last step are moved in the engine (kinematic bodies
//      follow their transforms every step)
//   3. wheels push their bodies (suspension, grip, rolling, drive)
//   4. the engine integrates forces, gravity and contacts over the step
//   5. drag, then the check for non-finite states; sound poses are written back to the objects
//   6. trigger pairs: every body collider's sweep over the step against the trigger volumes, plus
//      the overlaps at the end of the step; then contact pairs
//   7. enter / stay / leave reports for both, to the behaviours on both sides
//
// The sweep in step 6 is ours: the engine's continuous collision ignores volumes that push
// nothing, and without it a fast aircraft would fly through a thin ring unseen.

#include <glm/glm.hpp>

#include <limits>
#include <memory>
#include <optional>

#include "platform/core/service.h"
#include "platform/core/world.h"
#include "platform/physics/contact.h"

namespace aloft {

class Rigidbody;
class Collider;
class WheelCollider;

class Physics : public Service, public PhysicsHook {
 public:
  explicit Physics(World& world);
  ~Physics() override;
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // The closest non-trigger collider along the ray, if any. `direction` need not be unit length;
  // an unlimited distance is cut at a million units.
  std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance = std::numeric_limits<float>::infinity());

  void simulate(double step) override;

  // Registration, done by the components themselves when they are activated and deactivated.
  void addBody(Rigidbody& body);
  void removeBody(Rigidbody& body);
  void addCollider(Collider& collider);
  void removeCollider(Collider& collider);
  void addWheel(WheelCollider& wheel);
  void removeWheel(WheelCollider& wheel);

  std::size_t triggerPairCount() const;  // pairs overlapping after the last step
  // The registered bodies, in no particular order (the frame snapshot blends their poses).
  std::size_t bodyCount() const;
  Rigidbody& body(std::size_t index) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace aloft
