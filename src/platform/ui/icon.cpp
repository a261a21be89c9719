/*
 * Builds the parts that icon drawings are made of, and turns an icon's name in scene data into a
 * reference to its drawing. Each factory fills only the fields its kind uses and leaves the rest
 * at their defaults; ring and frame start from a disc and a box. The table's first entry and the
 * reader depend on each other, since index 0 means no drawing.
 */
#include "platform/ui/icon.h"

#include "platform/core/type_registry.h"

namespace aloft {

IconPart IconPart::disc(glm::vec2 centre, float radius, std::optional<glm::vec4> colour) {
  IconPart p;
  p.kind = Kind::Disc;
  p.points = {centre};
  p.radius = radius;
  p.colour = colour;
  return p;
}

IconPart IconPart::ring(glm::vec2 centre, float radius, float width,
                        std::optional<glm::vec4> colour) {
  IconPart p = disc(centre, radius, colour);
  p.kind = Kind::Ring;
  p.width = width;
  return p;
}

IconPart IconPart::box(glm::vec2 from, glm::vec2 to, float rounding,
                       std::optional<glm::vec4> colour) {
  IconPart p;
  p.kind = Kind::Box;
  p.points = {from, to};
  p.radius = rounding;
  p.colour = colour;
  return p;
}

IconPart IconPart::frame(glm::vec2 from, glm::vec2 to, float rounding, float width) {
  // No colour is passed on, so a frame takes the image's icon colour.
  IconPart p = box(from, to, rounding);
  p.kind = Kind::Frame;
  p.width = width;
  return p;
}

IconPart IconPart::polygon(std::vector<glm::vec2> points) {
  IconPart p;
  p.kind = Kind::Polygon;
  p.points = std::move(points);
  return p;
}

IconPart IconPart::line(glm::vec2 from, glm::vec2 to, float width) {
  IconPart p;
  p.kind = Kind::Line;
  p.points = {from, to};
  p.width = width;
  return p;
}

IconPart IconPart::arc(glm::vec2 centre, float radius, float from, float to, float width) {
  IconPart p;
  p.kind = Kind::Arc;
  p.points = {centre};
  p.radius = radius;
  p.from = from;
  p.to = to;
  p.width = width;
  return p;
}

IconPart IconPart::label(glm::vec2 at, float height, std::string text) {
  IconPart p;
  p.kind = Kind::Label;
  p.points = {at};
  p.radius = height;
  p.text = std::move(text);
  return p;
}

IconShapes::IconShapes() {
  // Has to be the first entry, because the reader below treats index 0 as nothing to draw.
  add("none", {});
}

bool FieldCodec<IconRef>::read(const Json& j, IconRef& out, LoadContext& ctx) {
  const IconShapes& icons = ctx.registry().contentOrBuiltIn<IconShapes>();
  std::size_t index = 0;
  if (!readContentName(j, index, ctx, icons)) return false;
  out.id = static_cast<std::uint32_t>(index);
  // Points into the table instead of copying the drawing, so the table must outlive the reference.
  out.drawing = index == 0 ? nullptr : &icons.at(index).value;
  return true;
}

}  // namespace aloft
