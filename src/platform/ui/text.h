#pragma once
// A text label drawn in its element's rectangle: size in canvas units, colour, and where in the
// rectangle it sits ("center", "top-left", "right", ... as the anchor presets are named). Lines
// break at '\n' only.

#include <glm/glm.hpp>

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/type_registry.h"

namespace aloft {

struct TextAlignment {
  glm::vec2 point{0.5f};  // 0,0 bottom-left .. 1,1 top-right of the rectangle
  bool operator==(const TextAlignment&) const = default;
};

class Text : public Behaviour {
 public:
  static void describe(TypeBuilder<Text>& type);

  std::string text;
  float fontSize = 32.0f;  // canvas units, the height of a line
  glm::vec4 color{1.0f};
  TextAlignment alignment;
  bool bold = false;
  bool shadow = true;  // a soft drop shadow keeps text legible over the sky
};

// `text` in lines of at most `lineLength` characters (bytes), broken after a space or a '/'
// where it can be, so a long path reads well; the '\n' already in it stay.
std::string wrappedLines(std::string_view text, std::size_t lineLength);

template <>
struct FieldCodec<TextAlignment> {
  static std::string kind() { return "text alignment"; }
  static bool read(const Json& j, TextAlignment& out, LoadContext& ctx);
};

}  // namespace aloft
