#pragma once
// Optional help for new pilots, applied to the player's own inputs before each frame:
//   levelling  when the stick is let go (roll and pitch both centred), the wings and the nose
//              are brought back to level, more firmly than the flight model does on its own;
//   throttle   once the engine has started, the throttle lever is raised for the pilot if it is
//              still down (once per flight: lowering it again is the pilot's choice).
// It only moves the same inputs a player moves, so nothing it does is treated differently:
// levels, coins and unlocks are earned as without it.

#include "platform/core/handle.h"
#include "platform/core/world.h"

namespace aloft {

class AeroplaneController;
class AeroplaneUserControl4Axis;

struct FlightAssistChoice {
  bool levelling = false;
  bool throttle = false;
};

// The roll and pitch that bring an aircraft at these angles (radians) back to level.
glm::vec2 levellingInputs(float rollAngle, float pitchAngle);

class FlightAssist {
 public:
  explicit FlightAssist(World& world) : world_(world) {}

  FlightAssistChoice choice;

  // After the devices have written this frame's input.
  void beforeFrame();

 private:
  void raiseThrottle(AeroplaneUserControl4Axis& controls);

  World& world_;
  Ref<AeroplaneUserControl4Axis> raisedFor_;  // the controls whose lever was raised once
};

}  // namespace aloft
