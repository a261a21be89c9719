/*
 * Works out where an interface element lies in its canvas. `canvasRect` climbs the parents to the
 * canvas, then applies each RectTransform on the way back down, so every rectangle is computed
 * from its parent's finished one. The codec turns an anchor name into the two anchors and pivot
 * that `rectIn` uses.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/field_helpers.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"

namespace aloft {

void RectTransform::describe(TypeBuilder<RectTransform>& type) {
  type.field("anchorMin", &RectTransform::anchorMin);
  type.field("anchorMax", &RectTransform::anchorMax);
  type.field("pivot", &RectTransform::pivot);
  type.field("position", &RectTransform::position);
  type.field("size", &RectTransform::size);
  type.field("anchor", &RectTransform::anchor);
  type.field("portraitPosition", &RectTransform::portraitPosition);
  type.field("portraitSize", &RectTransform::portraitSize);
}

// Anchored top-right in a 1280 x 720 parent, with position (-10, -10) and size (100, 50), both
// anchors fall on (1280, 720) and the pivot on (1270, 710), so the rectangle runs from (1170, 660)
// to (1270, 710). When stretched, a negative size leaves a margin.
Rect RectTransform::rectIn(const Rect& parent, bool portrait) const {
  const AnchorPreset a = anchor.value_or(AnchorPreset{anchorMin, anchorMax, pivot});
  const glm::vec2 span = parent.size();
  const glm::vec2 lowAnchor = parent.min + span * a.min;
  const glm::vec2 highAnchor = parent.min + span * a.max;
  // Each portrait value is optional by itself; an unset one falls back to the ordinary value.
  const glm::vec2 own = portrait && portraitSize ? *portraitSize : size;
  const glm::vec2 extent = (highAnchor - lowAnchor) + own;
  const glm::vec2 offset = portrait && portraitPosition ? *portraitPosition : position;
  const glm::vec2 pivotPoint = glm::mix(lowAnchor, highAnchor, a.pivot) + offset;
  Rect r;
  r.min = pivotPoint - extent * a.pivot;
  r.max = r.min + extent;
  return r;
}

Rect canvasRect(const SceneObject& object, glm::vec2 canvasSize) {
  // Ends the recursion: a canvas, or an object with no parent, spans the whole canvas size.
  if (object.component<Canvas>() || !object.parent()) return Rect{{0.0f, 0.0f}, canvasSize};
  const Rect parent = canvasRect(*object.parent(), canvasSize);
  if (const RectTransform* rt = object.component<RectTransform>())
    return rt->rectIn(parent, canvasSize.y > canvasSize.x);
  return parent;
}

bool FieldCodec<std::optional<AnchorPreset>>::read(const Json& j, std::optional<AnchorPreset>& out,
                                                   LoadContext& ctx) {
  static const NamedValues<AnchorPreset> names = {
      {"top-left", {{0, 1}, {0, 1}, {0, 1}}},
      {"top", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}}},
      {"top-right", {{1, 1}, {1, 1}, {1, 1}}},
      {"left", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}}},
      {"center", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}},
      {"right", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}}},
      {"bottom-left", {{0, 0}, {0, 0}, {0, 0}}},
      {"bottom", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}}},
      {"bottom-right", {{1, 0}, {1, 0}, {1, 0}}},
      {"stretch", {{0, 0}, {1, 1}, {0.5f, 0.5f}}}};
  // Presets compare by name only, so search by hand rather than by value.
  if (j.is_string())
    for (const auto& [name, preset] : names)
      if (name == j.get<std::string>()) {
        out = preset;
        return true;
      }
  // Reached for an unknown name and for a value that isn't a string; `out` is left untouched.
  std::string allowed;
  for (const auto& [name, preset] : names)
    allowed += (allowed.empty() ? "\"" : ", \"") + std::string(name) + "\"";
  ctx.fail("expected one of " + allowed);
  return false;
}

}  // namespace aloft
