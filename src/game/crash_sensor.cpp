#include "game/crash_sensor.h"

#include "flight/aeroplane_controller.h"
#include "flightschool/flight_school_manager.h"
#include "game/level_end.h"
#include "missions/mode_manager.h"
#include "missions/running_mode.h"
#include "platform/audio/audio_source.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace aloft {

void CrashSensor::describe(TypeBuilder<CrashSensor>& type) {
  type.field("explosion", &CrashSensor::explosion);
  type.field("crashSpeed", &CrashSensor::crashSpeed);
  type.field("hardLandingSpeed", &CrashSensor::hardLandingSpeed);
}

bool CrashSensor::wheelsDown() const {
  wheels_.clear();
  object().componentsInChildren(wheels_);
  for (const WheelCollider* wheel : wheels_)
    if (wheel->isGrounded()) return true;
  return false;
}

void CrashSensor::physicsStep() {
  const Rigidbody* body = object().component<Rigidbody>();
  if (!body || !body->isActiveAndEnabled() || body->isKinematic || crashed_) return;
  // The wheels' rays found the ground during the last step: how fast was it sinking onto them?
  const bool down = wheelsDown();
  if (down && !wheelsWereDown_ && -velocityBefore_.y > hardLandingSpeed)
    crash(object().transform().position());
  wheelsWereDown_ = down;
  velocityBefore_ = body->velocity();
}

void CrashSensor::contactEnter(const Contact& contact) {
  touched(contact);
}

void CrashSensor::contactStay(const Contact& contact) {
  touched(contact);
}

void CrashSensor::touched(const Contact& contact) {
  if (crashed_ || !contact.collider || contact.collider->isTrigger || contact.rigidbody) return;
  const float intoSurface = -glm::dot(velocityBefore_, surfaceNormal(contact));
  if (intoSurface > crashSpeed) crash(contact.point);
}

// The normal of the surface where it was touched. A contact's own normal can point sideways where
// the airframe slides over the edge between two flat triangles of the ground; a ray from the
// aircraft to the point of contact meets the face itself.
glm::vec3 CrashSensor::surfaceNormal(const Contact& contact) {
  const glm::vec3 from = object().transform().position();
  const glm::vec3 towards = contact.point - from;
  const float reach = glm::length(towards);
  if (reach > 1.0e-3f)
    if (auto hit = world().physics().raycast(from, towards, reach + 0.5f);
        hit && hit->collider == contact.collider)
      return hit->normal;
  return contact.normal;
}

void CrashSensor::crash(const glm::vec3& point) {
  if (levelEnd(world()) != LevelEnd::Playing) return;
  if (const ModeManager* mode = runningMode(world()); mode && mode->levelEnded()) return;
  crashed_ = true;
  world().device().pulse(HapticPulse::Jolt);
  world().log().writef("\"{}\" crashed at ({:.0f}, {:.0f}, {:.0f})", object().name(), point.x,
                       point.y, point.z);
  if (SceneObject* effect = explosion.get()) {
    effect->transform().setPosition(point);
    effect->setActive(false);  // from the start, with its bang, even after a bomb's
    effect->setActive(true);
  }
  if (AeroplaneController* plane = object().component<AeroplaneController>()) plane->Immobilize();
  if (Rigidbody* body = object().component<Rigidbody>()) {
    body->stop();
    body->isKinematic = true;  // it stays where it hit
  }
  startRoutine(endLevel());
}

Routine CrashSensor::endLevel() {
  co_await waitSeconds(2.0);
  if (AudioSource* engine = object().component<AudioSource>()) engine->setEnabled(false);
  if (ModeManager* mode = runningMode(world()))
    mode->GameFail();
  else if (FlightSchoolManager* lesson = live<FlightSchoolManager>(world()))
    lesson->onlevelfail();
  if (SceneObject* effect = explosion.get()) effect->setActive(false);
}

}  // namespace aloft
