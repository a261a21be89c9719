#pragma once
// A completion zone: more than 35 s inside in all completes the lesson. Only the player's aircraft
// counts, once a physics step.

#include "flightschool/school_trigger.h"
#include "platform/core/type_registry.h"

namespace aloft {

class StartLvlComplete : public Behaviour {
 public:
  static void describe(TypeBuilder<StartLvlComplete>& type);
  static constexpr float kCompleteAfter = 35.0f;  // seconds inside

  float timerlvlcomp = 0.0f;  // seconds inside over the lesson; never reset

  void physicsStep() override { step_.newStep(); }
  void triggerStay(Collider& other) override;

 private:
  flight_school::OncePerStep step_;
};

}  // namespace aloft
