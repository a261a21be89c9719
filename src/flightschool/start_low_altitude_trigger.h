#pragma once
// A low-flying zone: more than 5 s inside in all shows the low-altitude warning, more than 30 s
// fails the lesson. Only the player's aircraft counts, once a physics step.

#include "flightschool/school_trigger.h"
#include "platform/core/type_registry.h"

namespace aloft {

class StartLowAltitudeTrigger : public Behaviour {
 public:
  static void describe(TypeBuilder<StartLowAltitudeTrigger>& type);
  static constexpr float kWarnAfter = 5.0f;   // seconds inside
  static constexpr float kFailAfter = 30.0f;  // seconds inside

  float timeralitude = 0.0f;  // seconds inside over the lesson; never reset

  void physicsStep() override { step_.newStep(); }
  void triggerStay(Collider& other) override;
  void triggerLeave(Collider& other) override;

 private:
  flight_school::OncePerStep step_;
  bool warned_ = false;  // the warning line has been written since the warning last went away
};

}  // namespace aloft
