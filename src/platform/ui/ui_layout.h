#pragma once
// The user interface as the front-end draws it and the pointer hits it: every active element under
// the active canvases, in draw order (canvases by sort order, then the hierarchy depth first,
// parents before children), with its rectangle in window pixels (origin top-left, +Y down).

#include <glm/glm.hpp>

#include <vector>

#include "platform/ui/rect_transform.h"

namespace aloft {

class World;
class Canvas;

struct UiElement {
  SceneObject* object = nullptr;
  const Canvas* canvas = nullptr;
  Rect rect;           // window pixels, min = top-left
  float scale = 1.0f;  // window pixels per canvas unit
};

std::vector<UiElement> layoutUi(const World& world, glm::vec2 windowPixels);

// The same into buffers kept from frame to frame: a steady screen lays out without allocating.
struct UiLayout {
  std::vector<UiElement> elements;
  std::vector<Canvas*> canvases;  // room for the walk
};
void layoutUi(const World& world, glm::vec2 windowPixels, UiLayout& out);

}  // namespace aloft
