#include "platform/ui/canvas.h"

#include <algorithm>

namespace aloft {

void Canvas::describe(TypeBuilder<Canvas>& type) {
  type.field("referenceResolution", &Canvas::referenceResolution);
  type.field("sortOrder", &Canvas::sortOrder);
}

float Canvas::scaleFor(glm::vec2 windowPixels) const {
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
  const float scale =
      std::min(windowPixels.x / referenceResolution.x, windowPixels.y / referenceResolution.y);
  return scale > 0.0f ? scale : 1.0f;
}

}  // namespace aloft
