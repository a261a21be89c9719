/*
 * Two flows meet in m_Throttle: button clicks start frame-paced routines that move the lever, and
 * the physics step samples it together with the input axes and hands all of them to the flight
 * model. isButtonPressed is the switch they share; the routine that matches it moves the lever on
 * from where it stands. The set-up in created comes first, because it finds the aircraft and hooks
 * the button.
 */
#include "flight/aeroplane_user_control_4axis.h"

#include <algorithm>

#include "platform/core/live_behaviours.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace aloft {

namespace {

// The click-list entry that the set-up adds to the throttle button.
const Operation kOnButtonClick{"OnButtonClick", ArgumentKind::None,
                               [](Behaviour& b, const Argument&) {
                                 // The cast is unchecked, so this entry may only be bound to an
                                 // AeroplaneUserControl4Axis, as created does.
                                 static_cast<AeroplaneUserControl4Axis&>(b).OnButtonClick();
                               }};

}  // namespace

void AeroplaneUserControl4Axis::describe(TypeBuilder<AeroplaneUserControl4Axis>& type) {
  type.field("throttleChangeSpeed", &AeroplaneUserControl4Axis::throttleChangeSpeed);
  type.field("button", &AeroplaneUserControl4Axis::button);
  type.operation("OnButtonClick", &AeroplaneUserControl4Axis::OnButtonClick);
}

void AeroplaneUserControl4Axis::created() {
  m_Aeroplane = object().component<AeroplaneController>();
  if (!button) {
    SceneObject* found = world().find("Button");
    if (found) button = found->component<Button>();
  }
  // Without a throttle button the lever can never rise; the stick still works.
  Button* throttleButton = button.get();
  if (!throttleButton) return;
  throttleButton->onClick.push_back({Ref<Behaviour>(this), &kOnButtonClick, {}});
}

void AeroplaneUserControl4Axis::activated() {
  LiveBehaviours::of(world()).publish(*this);
}

void AeroplaneUserControl4Axis::deactivated() {
  LiveBehaviours::of(world()).withdraw(*this);
}

void AeroplaneUserControl4Axis::OnButtonClick() {
  const bool wasPressed = isButtonPressed;
  isButtonPressed = !wasPressed;
  // A routine of the other kind is left running: its condition no longer holds, so it ends at
  // its next resume.
  if (!wasPressed) {
    startRoutine(IncreaseThrottle());
  } else {
    startRoutine(DecreaseThrottle());
  }
}

Routine AeroplaneUserControl4Axis::IncreaseThrottle() {
  while (isButtonPressed && m_Throttle < 1.0f) {
    const float frameTime = static_cast<float>(world().time().deltaTime());
    // At the default speed a 0.02 s frame raises the lever by 0.02, so full travel takes about 50
    // frames. The clamp cuts off the last step's overshoot, which leaves exactly 1 and ends the
    // loop.
    m_Throttle = std::clamp(m_Throttle + frameTime * throttleChangeSpeed, 0.0f, 1.0f);
    co_await nextFrame();
  }
}

Routine AeroplaneUserControl4Axis::DecreaseThrottle() {
  // Starts from the present position: from 0.4 the lever needs 0.4 s to close at the default
  // speed.
  while (!isButtonPressed && m_Throttle > 0.0f) {
    const float frameTime = static_cast<float>(world().time().deltaTime());
    m_Throttle = std::clamp(m_Throttle - frameTime * throttleChangeSpeed, 0.0f, 1.0f);
    co_await nextFrame();
  }
}

void AeroplaneUserControl4Axis::physicsStep() {
  const Input& input = world().input();
  const float roll = input.axis("Mouse X");
  const float pitch = input.axis("Mouse Y");
  m_Yaw = input.axis("Horizontal");
  m_AirBrakes = input.button("Fire1");
  // Without an aircraft the input of this step is dropped, while the lever routines carry on.
  if (AeroplaneController* aeroplane = m_Aeroplane.get())
    aeroplane->Move(roll, pitch, m_Yaw, m_Throttle, m_AirBrakes);
}

}  // namespace aloft
