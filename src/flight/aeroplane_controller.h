#pragma once
// The player's aircraft: an arcade flight model that turns four control inputs and an air-brake
// switch into forces and torques on the aircraft's Rigidbody, plus the in-flight pickups
// (checkpoints, boosters, thunder) and the coin counter.
//
// Lift grows with the square of forward speed and fades out linearly towards m_ZeroLiftSpeed;
// the velocity is bent towards the nose and the nose towards the velocity; a bank yaws the
// aircraft into the turn; with no stick input the wings and the nose level themselves.
// Signs: positive roll input banks right, positive pitch input lowers the nose, positive yaw
// turns right; RollAngle is positive with the right wing low, PitchAngle with the nose below
// the horizon. Angles are radians. Move allocates nothing.

#include <string>

#include "platform/core/type_registry.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"

namespace aloft {

class Collider;

class AeroplaneController : public Behaviour {
 public:
  static void describe(TypeBuilder<AeroplaneController>& type);

  // ---- Tuning ----
  float m_MaxEnginePower = 40.0f;  // force at full throttle; 80 while a boost lasts
  float m_Lift = 0.002f;           // lift per squared unit/s of forward speed
  float m_ZeroLiftSpeed = 300.0f;  // units/s at which lift has faded to nothing
  float m_RollEffect = 1.0f;
  float m_PitchEffect = 1.0f;
  float m_YawEffect = 0.2f;
  float m_BankedTurnEffect = 0.5f;
  float m_AerodynamicEffect = 0.02f;  // how fast velocity and nose turn towards each other
  float m_AutoTurnPitch = 0.5f;
  float m_AutoRollLevel = 0.2f;
  float m_AutoPitchLevel = 0.2f;
  float m_AirBrakesEffect = 3.0f;       // linear drag multiplier while the air brakes are on
  float m_ThrottleChangeSpeed = 0.3f;   // throttle per second at a throttle input of 1
  float m_DragIncreaseFactor = 0.001f;  // extra linear drag per unit/s of speed

  // ---- Pickups and coin counter ----
  Ref<Text> coinText;         // the on-screen coin counter
  int coinCount = 0;          // the stored balance as the counter shows it
  float coinCooldown = 0.5f;  // game-clock seconds between two paid checkpoints
  float lastCoinTime = 0.0f;  // game clock of the last paid checkpoint
  Ref<SceneObject> particleBoost;
  Ref<SceneObject> thunder;
  Ref<SceneObject> confetti;
  Ref<SceneObject> popConfetti;  // shown by the balloon pickup; nothing here hides it

  // ---- Flight state, written only here ----
  float Altitude() const { return altitude_; }
  float Throttle() const { return throttle_; }
  bool AirBrakes() const { return airBrakes_; }
  float ForwardSpeed() const { return forwardSpeed_; }
  float EnginePower() const { return enginePower_; }
  float MaxEnginePower() const { return m_MaxEnginePower; }
  float RollAngle() const { return rollAngle_; }
  float PitchAngle() const { return pitchAngle_; }
  float RollInput() const { return rollInput_; }
  float PitchInput() const { return pitchInput_; }
  float YawInput() const { return yawInput_; }
  float ThrottleInput() const { return throttleInput_; }

  // One flight step; the pilot controls call it once per physics step.
  void Move(float rollInput, float pitchInput, float yawInput, float throttleInput, bool airBrakes);
  void Immobilize() { m_Immobilized = true; }
  void Reset() { m_Immobilized = false; }
  // The balloon pickup: 50 coins.
  void CoinsCollectionFunc();

  void initialise() override;
  void triggerEnter(Collider& other) override;

 private:
  void ClampInputs();
  void CalculateRollAndPitchAngles();
  void AutoLevel();
  void CalculateForwardSpeed();
  void ControlThrottle();
  void CalculateDrag();
  void CaluclateAerodynamicEffect();
  void CalculateLinearForces();
  void CalculateTorque();
  void CalculateAltitude();

  void award(int coins);
  void UpdateCoinUI();
  void Booster();
  Routine boosterFalsen();
  Routine confettiFalsen();
  Routine thunderparFalsen();

  float dt() const;

  float altitude_ = 0.0f;
  float throttle_ = 0.0f;
  bool airBrakes_ = false;
  float forwardSpeed_ = 0.0f;
  float enginePower_ = 0.0f;
  float rollAngle_ = 0.0f;
  float pitchAngle_ = 0.0f;
  float rollInput_ = 0.0f;
  float pitchInput_ = 0.0f;
  float yawInput_ = 0.0f;
  float throttleInput_ = 0.0f;

  float m_OriginalDrag = 0.0f;
  float m_OriginalAngularDrag = 0.0f;
  float m_AeroFactor = 0.0f;  // keeps its last value while the aircraft is at rest
  bool m_Immobilized = false;
  float m_BankedTurnAmount = 0.0f;
  Ref<Rigidbody> m_Rigidbody;
};

}  // namespace aloft
