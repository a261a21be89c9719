/*
 * Flies an aircraft with a simplified aerodynamic model and handles what it picks up. Move runs
 * one flight step: it turns the controls into throttle, drag, a bent velocity, forces and torque
 * on the rigid body, with each stage leaving results in members for later ones. initialise must
 * run first, since it finds the body and records the drag values the step builds on. Separately,
 * triggerEnter reacts to tagged volumes by awarding coins, boosting the engine limit that the
 * flight step reads, or showing effects that timed routines switch off again.
 */
#include "flight/aeroplane_controller.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/wheel_collider.h"
#include "platform/store/store.h"
#include "progress/counters.h"
#include "progress/keys.h"

namespace aloft {

namespace {

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
constexpr float kWheelMotorTorque = 0.18f;  // keeps the wheels free to roll
constexpr float kAltitudeRayDrop = 10.0f;   // the altitude ray starts this far below the aircraft
constexpr int kCheckpointCoins = 25;
constexpr int kBalloonCoins = 50;
// These are written straight into m_MaxEnginePower, so once a boost ends the limit is 40 whatever
// it was before.
constexpr float kBoostedPower = 80.0f;
constexpr float kNormalPower = 40.0f;

// A vector of length 0.00001 or less becomes the zero vector.
glm::vec3 normalizedOrZero(const glm::vec3& v) {
  const float length = glm::length(v);
  // Dividing by a length near zero would give NaN or a wild direction, which would then spread
  // into the lift and the alignment.
  return length > 0.00001f ? v / length : glm::vec3(0.0f);
}

}  // namespace

// The registered names are plain strings, so renaming a member does not rename its entry.
void AeroplaneController::describe(TypeBuilder<AeroplaneController>& type) {
  type.field("m_MaxEnginePower", &AeroplaneController::m_MaxEnginePower);
  type.field("m_Lift", &AeroplaneController::m_Lift);
  type.field("m_ZeroLiftSpeed", &AeroplaneController::m_ZeroLiftSpeed);
  type.field("m_RollEffect", &AeroplaneController::m_RollEffect);
  type.field("m_PitchEffect", &AeroplaneController::m_PitchEffect);
  type.field("m_YawEffect", &AeroplaneController::m_YawEffect);
  type.field("m_BankedTurnEffect", &AeroplaneController::m_BankedTurnEffect);
  type.field("m_AerodynamicEffect", &AeroplaneController::m_AerodynamicEffect);
  type.field("m_AutoTurnPitch", &AeroplaneController::m_AutoTurnPitch);
  type.field("m_AutoRollLevel", &AeroplaneController::m_AutoRollLevel);
  type.field("m_AutoPitchLevel", &AeroplaneController::m_AutoPitchLevel);
  type.field("m_AirBrakesEffect", &AeroplaneController::m_AirBrakesEffect);
  type.field("m_ThrottleChangeSpeed", &AeroplaneController::m_ThrottleChangeSpeed);
  type.field("m_DragIncreaseFactor", &AeroplaneController::m_DragIncreaseFactor);
  type.field("coinText", &AeroplaneController::coinText);
  type.field("coinCooldown", &AeroplaneController::coinCooldown);
  type.field("particleBoost", &AeroplaneController::particleBoost);
  type.field("thunder", &AeroplaneController::thunder);
  type.field("confetti", &AeroplaneController::confetti);
  type.field("popConfetti", &AeroplaneController::popConfetti);
  type.operation("CoinsCollectionFunc", &AeroplaneController::CoinsCollectionFunc);
  type.operation("Immobilize", &AeroplaneController::Immobilize);
  type.operation("Reset", &AeroplaneController::Reset);
}

float AeroplaneController::dt() const {
  return static_cast<float>(world().time().deltaTime());
}

// ---- Initialisation: the coin counter first, then the flight model ----

void AeroplaneController::initialise() {
  coinCount = world().store().readInt(keys::kCoinCount, 0);
  UpdateCoinUI();

  m_Rigidbody = object().component<Rigidbody>();
  if (Rigidbody* body = m_Rigidbody.get()) {
    // CalculateDrag overwrites the body's drag at every step, so the starting values are kept
    // here; building on the body's current drag would compound it.
    m_OriginalDrag = body->drag;
    m_OriginalAngularDrag = body->angularDrag;
  }
  // Wheels on the aircraft's own object are left alone; only its children's are freed.
  std::vector<WheelCollider*> wheels;
  for (std::size_t i = 0; i < object().childCount(); ++i) {
    wheels.clear();
    object().child(i).componentsInChildren(wheels);
    for (WheelCollider* wheel : wheels)
      wheel->motorTorque = kWheelMotorTorque;
  }
}

// ---- The flight step ----

void AeroplaneController::Move(float rollInput, float pitchInput, float yawInput,
                               float throttleInput, bool airBrakes) {
  rollInput_ = rollInput;
  pitchInput_ = pitchInput;
  yawInput_ = yawInput;
  throttleInput_ = throttleInput;
  airBrakes_ = airBrakes;

  // The order matters. AutoLevel needs the angles and the clamped inputs; drag, lift and torque
  // need the forward speed; the linear forces need the engine power from ControlThrottle.
  // CaluclateAerodynamicEffect sets the alignment factor that both the forces and the torque use,
  // and bends the velocity before the lift direction is taken from it.
  ClampInputs();
  CalculateRollAndPitchAngles();
  AutoLevel();
  CalculateForwardSpeed();
  ControlThrottle();
  CalculateDrag();
  CaluclateAerodynamicEffect();
  CalculateLinearForces();
  CalculateTorque();
  CalculateAltitude();
}

// Only the caller's inputs are limited. The corrections AutoLevel puts in afterwards are not
// clamped and may pass 1.
void AeroplaneController::ClampInputs() {
  rollInput_ = std::clamp(rollInput_, -1.0f, 1.0f);
  pitchInput_ = std::clamp(pitchInput_, -1.0f, 1.0f);
  yawInput_ = std::clamp(yawInput_, -1.0f, 1.0f);
  throttleInput_ = std::clamp(throttleInput_, -1.0f, 1.0f);
}

void AeroplaneController::CalculateRollAndPitchAngles() {
  glm::vec3 flatForward = transform().forward();
  flatForward.y = 0.0f;
  // Nose straight up or down: no heading to measure against, the angles keep their values.
  if (glm::dot(flatForward, flatForward) <= 0.0f) return;
  flatForward = normalizedOrZero(flatForward);
  // Seen from the aircraft, the level heading tilts the opposite way to the nose: with the nose 30
  // degrees up it is about (0, -0.5, 0.87), so the pitch angle is -30 degrees, in radians. Nose up
  // is therefore negative.
  const glm::vec3 localFlatForward = transform().inverseTransformDirection(flatForward);
  pitchAngle_ = std::atan2(localFlatForward.y, localFlatForward.z);
  const glm::vec3 flatRight = glm::cross(kWorldUp, flatForward);
  // A lowered right wing puts the level right vector above the aircraft's own, so a bank to the
  // right gives a positive roll angle.
  const glm::vec3 localFlatRight = transform().inverseTransformDirection(flatRight);
  rollAngle_ = std::atan2(localFlatRight.y, localFlatRight.x);
}

// Levelling acts on an axis only while its input is exactly zero; the slightest input takes over
// that axis. The bank amount is computed regardless, because CalculateTorque uses it too.
void AeroplaneController::AutoLevel() {
  m_BankedTurnAmount = std::sin(rollAngle_);
  if (rollInput_ == 0.0f) rollInput_ = -rollAngle_ * m_AutoRollLevel;
  // Positive pitch input pushes the nose down, so the subtracted term pulls it up in a turn to
  // either side. At 30 degrees of bank the sine is 0.5, and a quarter of m_AutoTurnPitch is taken
  // off.
  if (pitchInput_ == 0.0f)
    pitchInput_ = (-pitchAngle_ * m_AutoPitchLevel) -
                  std::abs(m_BankedTurnAmount * m_BankedTurnAmount * m_AutoTurnPitch);
}

void AeroplaneController::CalculateForwardSpeed() {
  const Rigidbody* body = m_Rigidbody.get();
  if (!body) return;
  const glm::vec3 local = transform().inverseTransformDirection(body->velocity());
  // Moving backwards counts as zero, which also removes lift, control torque and angular drag.
  forwardSpeed_ = std::max(0.0f, local.z);
}

void AeroplaneController::ControlThrottle() {
  // Replaces the pilot's input, so the throttle runs down at half m_ThrottleChangeSpeed: at 0.3 a
  // second, it loses 0.15 each second until it reaches 0.
  if (m_Immobilized) throttleInput_ = -0.5f;
  // The input is a rate, not a position: with zero input the throttle stays where it is.
  throttle_ = std::clamp(throttle_ + throttleInput_ * dt() * m_ThrottleChangeSpeed, 0.0f, 1.0f);
  enginePower_ = throttle_ * m_MaxEnginePower;
}

void AeroplaneController::CalculateDrag() {
  Rigidbody* body = m_Rigidbody.get();
  if (!body) return;
  const float extraDrag = glm::length(body->velocity()) * m_DragIncreaseFactor;
  // The air brakes multiply the whole drag, including the part that grows with speed.
  body->drag =
      airBrakes_ ? (m_OriginalDrag + extraDrag) * m_AirBrakesEffect : m_OriginalDrag + extraDrag;
  body->angularDrag = m_OriginalAngularDrag * forwardSpeed_;
}

void AeroplaneController::CaluclateAerodynamicEffect() {
  Rigidbody* body = m_Rigidbody.get();
  if (!body) return;
  const glm::vec3 velocity = body->velocity();
  // At a standstill there is no direction to compare, so the alignment factor keeps its last
  // value.
  if (glm::length(velocity) <= 0.0f) return;
  const glm::vec3 forward = transform().forward();
  const float alignment = glm::dot(forward, normalizedOrZero(velocity));
  // Squaring makes the loss steep: flying 60 degrees off the nose gives 0.5 * 0.5 = 0.25, and
  // straight sideways gives 0.
  m_AeroFactor = alignment * alignment;

  // The share of the velocity swung towards the nose in this step. A speed of 50, full alignment,
  // an effect of 0.02 and a step of 0.02 s give 0.02; the clamp stops a long step from
  // overshooting.
  const float blend =
      std::clamp(forwardSpeed_ * m_AeroFactor * m_AerodynamicEffect * dt(), 0.0f, 1.0f);
  const glm::vec3 bent = velocity + (forward * forwardSpeed_ - velocity) * blend;
  body->setVelocity(bent);

  const glm::quat current = body->rotation();
  // The nose in turn swings towards the new direction of travel. This share does not depend on
  // speed, so a falling aircraft still turns to face its fall.
  const glm::quat target = lookRotation(bent, transform().up());
  const float turn = std::clamp(m_AerodynamicEffect * dt(), 0.0f, 1.0f);
  body->setRotation(glm::slerp(current, target, turn));
}

void AeroplaneController::CalculateLinearForces() {
  Rigidbody* body = m_Rigidbody.get();
  if (!body) return;
  const glm::vec3 forward = transform().forward();
  glm::vec3 forces = enginePower_ * forward;
  // Perpendicular to both the travel and the wings: upwards in level flight, tilted with the wings
  // in a bank.
  const glm::vec3 liftDirection =
      normalizedOrZero(glm::cross(body->velocity(), transform().right()));
  // Falls evenly from 1 at rest to 0 at m_ZeroLiftSpeed and beyond: with 300, a speed of 75 gives
  // 0.75. A setting of 0 would divide by zero, so it means no lift at all.
  const float zeroLiftFactor =
      m_ZeroLiftSpeed == 0.0f
          ? 0.0f
          : std::clamp((forwardSpeed_ - m_ZeroLiftSpeed) / (0.0f - m_ZeroLiftSpeed), 0.0f, 1.0f);
  const float liftPower = forwardSpeed_ * forwardSpeed_ * m_Lift * zeroLiftFactor * m_AeroFactor;
  forces += liftPower * liftDirection;
  body->addForce(forces);
}

void AeroplaneController::CalculateTorque() {
  const glm::vec3 forward = transform().forward();
  const glm::vec3 right = transform().right();
  const glm::vec3 up = transform().up();
  glm::vec3 torque = pitchInput_ * m_PitchEffect * right;
  torque += yawInput_ * m_YawEffect * up;
  torque += -rollInput_ * m_RollEffect * forward;
  // A bank alone yaws the aircraft towards its lowered wing, without any rudder input.
  torque += m_BankedTurnAmount * m_BankedTurnEffect * up;
  // Control authority vanishes at rest and when moving sideways.
  if (Rigidbody* body = m_Rigidbody.get()) body->addTorque(torque * forwardSpeed_ * m_AeroFactor);
}

void AeroplaneController::CalculateAltitude() {
  const glm::vec3 position = transform().position();
  // Starting lower keeps colliders within 10 units beneath the aircraft out of the ray. The drop
  // is added back, so a hit 15 units down the ray reads as 25; with no hit the world height
  // serves.
  const auto hit = world().physics().raycast(position - kAltitudeRayDrop * kWorldUp, -kWorldUp);
  altitude_ = hit ? hit->distance + kAltitudeRayDrop : position.y;
}

// ---- Pickups ----

void AeroplaneController::triggerEnter(Collider& other) {
  SceneObject& volume = other.object();
  const float now = static_cast<float>(world().time().time());
  // A checkpoint entered during the cooldown is left in place and pays nothing. With a cooldown of
  // 1 s and the last award at 10.0, one entered at 10.4 stays and can be collected later.
  if (volume.compareTag("Checkpoint") && now - lastCoinTime >= coinCooldown) {
    world().destroy(volume);
    if (SceneObject* effect = confetti.get()) effect->setActive(true);
    startRoutine(confettiFalsen());
    award(kCheckpointCoins);
    lastCoinTime = now;
  }
  if (volume.compareTag("booster")) Booster();
  if (volume.compareTag("thunder")) {
    if (SceneObject* effect = thunder.get()) effect->setActive(true);
    startRoutine(thunderparFalsen());
  }
}

// Balloon coins neither wait for the checkpoint cooldown nor restart it.
void AeroplaneController::CoinsCollectionFunc() {
  award(kBalloonCoins);
}

// Adds to the stored balance as it stands now, not to the counter's copy, so coins another part
// of the game added meanwhile (the double-coins reward) are never written over.
void AeroplaneController::award(int coins) {
  coinCount = addToCounter(world().store(), keys::kCoinCount, coins);
  world().device().pulse(HapticPulse::Tap);
  UpdateCoinUI();
}

void AeroplaneController::UpdateCoinUI() {
  if (Text* text = coinText.get()) text->text = std::to_string(coinCount);
}

// Raises the limit, not the throttle: at half throttle the power goes from 20 to 40 at the next
// ControlThrottle.
void AeroplaneController::Booster() {
  m_MaxEnginePower = kBoostedPower;
  if (SceneObject* effect = particleBoost.get()) effect->setActive(true);
  startRoutine(boosterFalsen());
}

// The part after the wait runs about three seconds later, so the effect is fetched and checked
// then rather than carried across the wait.
Routine AeroplaneController::boosterFalsen() {
  co_await waitSeconds(3.0);
  if (SceneObject* effect = particleBoost.get()) effect->setActive(false);
  m_MaxEnginePower = kNormalPower;
}

Routine AeroplaneController::confettiFalsen() {
  co_await waitSeconds(1.5);
  if (SceneObject* effect = confetti.get()) effect->setActive(false);
}

// Thunder only shows its effect; the flight model is untouched.
Routine AeroplaneController::thunderparFalsen() {
  co_await waitSeconds(3.0);
  if (SceneObject* effect = thunder.get()) effect->setActive(false);
}

}  // namespace aloft
