#pragma once
// The aircraft's crash sensor. Touching down on the wheels at a sane sink rate is a landing, and
// brushing the ground or a wall with little speed into it is a scrape; any harder impact with a
// solid (the ground, a hill, a building, a rock) is a crash. A crash shows the explosion at the
// point of impact with its bang, stops the aircraft where it hit, and after the same 2 s of game
// time a bomb takes ends the level through the running mode's own fail (a flight-school lesson's
// fail in the school). A level that has already ended, won or lost, is not ended again.

#include <vector>

#include "platform/core/type_registry.h"

namespace aloft {

class Rigidbody;
class WheelCollider;

class CrashSensor : public Behaviour {
 public:
  static void describe(TypeBuilder<CrashSensor>& type);

  Ref<SceneObject> explosion;  // effect and bang, moved to the point of impact
  // Speeds into the surface, units per second: above `crashSpeed` the airframe's touch is a
  // crash; the wheels take up to `hardLandingSpeed` of sink as they touch down.
  float crashSpeed = 6.0f;
  float hardLandingSpeed = 8.0f;

  bool crashed() const { return crashed_; }

  void physicsStep() override;
  void contactEnter(const Contact& contact) override;
  void contactStay(const Contact& contact) override;

 private:
  void touched(const Contact& contact);
  glm::vec3 surfaceNormal(const Contact& contact);
  void crash(const glm::vec3& point);
  Routine endLevel();
  bool wheelsDown() const;

  glm::vec3 velocityBefore_{0.0f};  // the body's velocity before this physics step
  bool wheelsWereDown_ = true;      // it starts standing on them
  bool crashed_ = false;
  // Refilled at every step; kept so that its storage is reused rather than allocated each step.
  mutable std::vector<WheelCollider*> wheels_;
};

}  // namespace aloft
