/*
 * Turns the object by speed times the frame's game time: at 50 degrees per second, a 0.02 s frame
 * adds 1 degree.
 */
#include "missions/rotate_y_direction.h"

#include "platform/core/world.h"

namespace aloft {

void RotateYDirection::describe(TypeBuilder<RotateYDirection>& type) {
  type.field("rotationSpeed", &RotateYDirection::rotationSpeed);
}

void RotateYDirection::frame() {
  const float degrees = rotationSpeed * static_cast<float>(world().time().deltaTime());
  transform().rotate({0.0f, degrees, 0.0f});
}

}  // namespace aloft
