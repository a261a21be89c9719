#pragma once
// The pilot controls: every physics step the stick axes and the air-brake button go to the flight
// model, with the throttle lever's position as the throttle input. The lever is one on-screen
// toggle button: each tap flips its direction, and it travels at `throttleChangeSpeed` per second
// of game time until it reaches 1 (up) or 0 (down). While active they are the world's live pilot
// controls, so the instruments, the flight assist and the autopilot find them without a search.

#include "flight/aeroplane_controller.h"
#include "platform/core/type_registry.h"
#include "platform/ui/button.h"

namespace aloft {

class AeroplaneUserControl4Axis : public Behaviour {
 public:
  static void describe(TypeBuilder<AeroplaneUserControl4Axis>& type);

  float throttleChangeSpeed = 1.0f;  // lever travel per second of game time
  Ref<Button> button;                // the throttle toggle; found by the name "Button" when unset

  float leverPosition() const { return m_Throttle; }
  bool buttonPressed() const { return isButtonPressed; }

  void OnButtonClick();

  void created() override;
  void activated() override;
  void deactivated() override;
  void physicsStep() override;

 private:
  Routine IncreaseThrottle();
  Routine DecreaseThrottle();

  Ref<AeroplaneController> m_Aeroplane;
  float m_Throttle = 0.0f;  // lever position, 0 to 1
  bool m_AirBrakes = false;
  float m_Yaw = 0.0f;
  bool isButtonPressed = false;  // true while the lever is meant to go up
};

}  // namespace aloft
