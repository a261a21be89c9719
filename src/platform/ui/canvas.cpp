#include "platform/ui/canvas.h"

namespace aloft {

void Canvas::describe(TypeBuilder<Canvas>& type) {
  type.field("referenceResolution", &Canvas::referenceResolution);
  type.field("sortOrder", &Canvas::sortOrder);
}

}  // namespace aloft
