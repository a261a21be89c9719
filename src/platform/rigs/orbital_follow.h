#pragma once
// Orbits the rig around its target: the camera sits `distance` behind and `height` above the
// target, turned about world up by `axisValue` degrees (0: behind the target along −Z), and looks
// at the target. Anyone may write `axisValue`; the rig wraps it into [−180, 180) each frame.

#include "platform/core/type_registry.h"

namespace aloft {

class OrbitalFollow : public Behaviour {
 public:
  static void describe(TypeBuilder<OrbitalFollow>& type);

  float axisValue = 0.0f;  // degrees about world up
  float distance = 10.0f;  // units
  float height = 3.0f;     // units

  void lateFrame() override;
};

}  // namespace aloft
