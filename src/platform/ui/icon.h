#pragma once
// Icons: small flat drawings in a square, made of a few filled and stroked parts. The runtime
// defines the parts and the table; the game adds its icons to the world's table by name, scene
// files name them, and the front-end draws the parts in the colour the image asks for.

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/content_table.h"
#include "platform/core/field_helpers.h"

namespace aloft {

// One part of an icon. Points are in 0..1 of the icon's square, +Y down; lengths are shares of its
// side; `width` is a stroke in units of the icon's own line (which grows with the icon).
struct IconPart {
  enum class Kind { Disc, Ring, Box, Frame, Polygon, Line, Arc, Label };
  Kind kind = Kind::Disc;
  std::vector<glm::vec2> points;    // disc, ring, arc: the centre; box, frame: two corners;
                                    // polygon: its points (convex); line: its two ends
  float radius = 0.0f;              // disc, ring, arc; box and frame: the corner rounding
  float from = 0.0f, to = 0.0f;     // arc: radians, clockwise on screen from +X
  float width = 1.0f;               // ring, frame, line, arc
  std::optional<glm::vec4> colour;  // its own colour; unset: the image's icon colour
  std::string text;                 // label, `radius` its height

  static IconPart disc(glm::vec2 centre, float radius, std::optional<glm::vec4> colour = {});
  static IconPart ring(glm::vec2 centre, float radius, float width,
                       std::optional<glm::vec4> colour = {});
  static IconPart box(glm::vec2 from, glm::vec2 to, float rounding = 0.0f,
                      std::optional<glm::vec4> colour = {});
  static IconPart frame(glm::vec2 from, glm::vec2 to, float rounding, float width);
  static IconPart polygon(std::vector<glm::vec2> points);
  static IconPart line(glm::vec2 from, glm::vec2 to, float width = 1.0f);
  static IconPart arc(glm::vec2 centre, float radius, float from, float to, float width = 1.0f);
  static IconPart label(glm::vec2 at, float height, std::string text);
};

using IconDrawing = std::vector<IconPart>;

// Every icon scene files may name, in the order added; "none" (nothing drawn) comes first.
class IconShapes : public ContentTable<IconDrawing> {
 public:
  IconShapes();
};

// An icon as a field holds it: its place in the table and its drawing (null: nothing).
struct IconRef {
  std::uint32_t id = 0;
  const IconDrawing* drawing = nullptr;

  bool operator==(const IconRef& other) const { return id == other.id; }
};

template <>
struct FieldCodec<IconRef> {
  static std::string kind() { return "icon"; }
  static bool read(const Json& j, IconRef& out, LoadContext& ctx);
};

}  // namespace aloft
