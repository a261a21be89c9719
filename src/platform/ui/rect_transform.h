#pragma once
// The rectangle of a user-interface element inside its parent's rectangle, in canvas units:
//   anchors  where in the parent (0,0 bottom-left .. 1,1 top-right) the element hangs; when the
//            two anchors differ the element stretches between them
//   position offset of the pivot from the anchor point
//   size     width and height (added to the anchors' span when stretched)
//   pivot    the point of the element (0..1 each way) that `position` places
// "anchor": "top-left" (or top, top-right, left, center, right, bottom-left, bottom, bottom-right,
// stretch) stands for both anchors and the pivot at once and takes the place of those three. An
// element without a RectTransform fills its parent. "portraitPosition" and "portraitSize" take
// the place of `position` and `size` while the canvas is taller than wide (an upright phone), so
// a row can become a column.

#include <glm/glm.hpp>

#include <optional>

#include "platform/core/type_registry.h"

namespace aloft {

struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 size() const { return max - min; }
  glm::vec2 centre() const { return (min + max) * 0.5f; }
  bool contains(glm::vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  bool operator==(const Rect&) const = default;
};

struct AnchorPreset {
  glm::vec2 min{0.5f};
  glm::vec2 max{0.5f};
  glm::vec2 pivot{0.5f};
};

class RectTransform : public Behaviour {
 public:
  static void describe(TypeBuilder<RectTransform>& type);

  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 position{0.0f};
  glm::vec2 size{100.0f};
  std::optional<AnchorPreset> anchor;
  std::optional<glm::vec2> portraitPosition;
  std::optional<glm::vec2> portraitSize;

  // `portrait`: the canvas is taller than wide.
  Rect rectIn(const Rect& parent, bool portrait = false) const;
};

// The element's rectangle in its canvas, in canvas units; the canvas's own rectangle for the
// canvas object. `canvasSize` is the canvas size for the current window.
Rect canvasRect(const SceneObject& object, glm::vec2 canvasSize);

template <>
struct FieldCodec<std::optional<glm::vec2>> {
  static std::string kind() { return FieldCodec<glm::vec2>::kind(); }
  static bool read(const Json& j, std::optional<glm::vec2>& out, LoadContext& ctx) {
    glm::vec2 v{0.0f};
    if (!FieldCodec<glm::vec2>::read(j, v, ctx)) return false;
    out = v;
    return true;
  }
};

template <>
struct FieldCodec<std::optional<AnchorPreset>> {
  static std::string kind() { return "anchor preset"; }
  static bool read(const Json& j, std::optional<AnchorPreset>& out, LoadContext& ctx);
};

}  // namespace aloft
