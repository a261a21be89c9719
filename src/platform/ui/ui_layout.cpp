/*
 * Flattens the active canvases into one list of elements with window rectangles. The canvases are
 * gathered from the scene's roots and sorted, then each is walked parent first, so the list order
 * is the draw order. Rectangles are worked out in canvas units with y up and turned into window
 * pixels only as each element is stored.
 */
#include "platform/ui/ui_layout.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/ui/canvas.h"

namespace aloft {

namespace {

void findCanvases(SceneObject& object, std::vector<Canvas*>& out) {
  if (!object.activeInHierarchy()) return;
  if (Canvas* canvas = object.component<Canvas>(); canvas && canvas->enabled()) {
    out.push_back(canvas);
    return;  // a canvas inside a canvas is laid out as part of the outer one
  }
  for (std::size_t i = 0; i < object.childCount(); ++i)
    findCanvases(object.child(i), out);
}

struct CanvasFrame {
  const Canvas* canvas;
  float scale;
  glm::vec2 size;  // canvas units
};

// `parent` and the rectangle handed to the children stay in canvas units; an inactive object drops
// its whole subtree.
void addElements(SceneObject& object, const Rect& parent, const CanvasFrame& frame,
                 std::vector<UiElement>& out) {
  if (!object.activeInHierarchy()) return;
  Rect rect = parent;
  if (const RectTransform* rt = object.component<RectTransform>())
    rect = rt->rectIn(parent, frame.size.y > frame.size.x);
  UiElement e;
  e.object = &object;
  e.canvas = frame.canvas;
  e.scale = frame.scale;
  // Flips y, so the canvas top edge becomes the window minimum. In a canvas 600 units high at
  // scale 2, a rectangle from y 500 to 560 runs from pixel 80 to 200.
  e.rect.min = {rect.min.x * frame.scale, (frame.size.y - rect.max.y) * frame.scale};
  e.rect.max = {rect.max.x * frame.scale, (frame.size.y - rect.min.y) * frame.scale};
  out.push_back(e);
  for (std::size_t i = 0; i < object.childCount(); ++i)
    addElements(object.child(i), rect, frame, out);
}

// Canvases by sort order, those of equal order as the hierarchy has them (a handful: an insertion
// sort, which needs no room of its own).
void sortCanvases(std::vector<Canvas*>& canvases) {
  // The strict comparison never swaps canvases of equal order, which keeps them in hierarchy
  // order.
  for (std::size_t i = 1; i < canvases.size(); ++i)
    for (std::size_t j = i; j > 0 && canvases[j]->sortOrder < canvases[j - 1]->sortOrder; --j)
      std::swap(canvases[j], canvases[j - 1]);
}

}  // namespace

std::vector<UiElement> layoutUi(const World& world, glm::vec2 windowPixels) {
  UiLayout layout;
  layoutUi(world, windowPixels, layout);
  // A member is not moved out of a local by a plain return, so the move is spelled out to avoid
  // copying the list.
  return std::move(layout.elements);
}

void layoutUi(const World& world, glm::vec2 windowPixels, UiLayout& out) {
  std::vector<Canvas*>& canvases = out.canvases;
  // Clearing keeps the capacity, so a reused UiLayout needs no new memory once it has grown
  // enough.
  canvases.clear();
  for (const auto& root : world.roots())
    findCanvases(*root, canvases);
  sortCanvases(canvases);
  const UiScaling* found = world.findService<UiScaling>();
  const UiScaling scaling = found ? *found : UiScaling{};
  std::vector<UiElement>& elements = out.elements;
  elements.clear();
  for (const Canvas* canvas : canvases) {
    const CanvasFrame frame{canvas, canvas->scaleFor(windowPixels, scaling),
                            canvas->sizeFor(windowPixels, scaling)};
    SceneObject& root = canvas->object();
    const Rect whole{{0.0f, 0.0f}, frame.size};
    UiElement e;
    e.object = &root;
    e.canvas = canvas;
    e.scale = frame.scale;
    // The canvas object covers the window exactly, in pixels already, while its children start
    // from `whole` in canvas units.
    e.rect = {{0.0f, 0.0f}, windowPixels};
    elements.push_back(e);
    for (std::size_t i = 0; i < root.childCount(); ++i)
      addElements(root.child(i), whole, frame, elements);
  }
}

}  // namespace aloft
