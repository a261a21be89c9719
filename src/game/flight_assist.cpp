#include "game/flight_assist.h"

#include <algorithm>

#include "flight/aeroplane_controller.h"
#include "flight/aeroplane_user_control_4axis.h"
#include "platform/core/live_behaviours.h"
#include "platform/input/input.h"

namespace aloft {

namespace {

constexpr float kLevellingGain = 1.2f;   // input per radian off level
constexpr float kLevellingReach = 0.6f;  // never more than this much stick

AeroplaneUserControl4Axis* activeControls(World& world) {
  AeroplaneUserControl4Axis* c = live<AeroplaneUserControl4Axis>(world);
  return c && c->isActiveAndEnabled() ? c : nullptr;
}

}  // namespace

glm::vec2 levellingInputs(float rollAngle, float pitchAngle) {
  // Positive roll input banks right and positive pitch lowers the nose, so each input works
  // against its angle.
  return glm::clamp(-kLevellingGain * glm::vec2(rollAngle, pitchAngle), glm::vec2(-kLevellingReach),
                    glm::vec2(kLevellingReach));
}

void FlightAssist::beforeFrame() {
  if (!choice.levelling && !choice.throttle) return;
  AeroplaneUserControl4Axis* controls = activeControls(world_);
  if (!controls) return;
  if (choice.throttle) raiseThrottle(*controls);
  AeroplaneController* plane = controls->object().component<AeroplaneController>();
  Input& input = world_.input();
  if (choice.levelling && plane && input.axis("Mouse X") == 0.0f && input.axis("Mouse Y") == 0.0f) {
    const glm::vec2 level = levellingInputs(plane->RollAngle(), plane->PitchAngle());
    input.setAxis("Mouse X", level.x);
    input.setAxis("Mouse Y", level.y);
  }
}

void FlightAssist::raiseThrottle(AeroplaneUserControl4Axis& controls) {
  if (raisedFor_.get() == &controls) return;
  Button* lever = controls.button.get();
  // The lever's button becomes pressable when the engine has started.
  if (!lever || !lever->clickable()) return;
  raisedFor_ = Ref<AeroplaneUserControl4Axis>(&controls);
  if (!controls.buttonPressed()) lever->click();
}

}  // namespace aloft
