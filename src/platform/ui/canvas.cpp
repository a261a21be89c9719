/*
 * Registers the canvas's reference resolution, sort order and click sound as named fields.
 */
#include "platform/ui/canvas.h"

namespace aloft {

void Canvas::describe(TypeBuilder<Canvas>& type) {
  type.field("referenceResolution", &Canvas::referenceResolution);
  type.field("sortOrder", &Canvas::sortOrder);
  type.field("clickSound", &Canvas::clickSound);
}

}  // namespace aloft
