#pragma once
// A filled shape in its element's rectangle: a colour with opacity, a shape, optionally an icon
// drawn on top in `iconColor`, and a fill amount that cuts the shape from the left (progress bars).

#include <glm/glm.hpp>

#include "platform/core/field_helpers.h"
#include "platform/ui/icon.h"

namespace aloft {

enum class ImageShape { Rect, Rounded, Circle, None };

class Image : public Behaviour {
 public:
  static void describe(TypeBuilder<Image>& type);

  glm::vec4 color{1.0f};
  ImageShape shape = ImageShape::Rect;
  float cornerRadius = 16.0f;  // canvas units, for "rounded"
  IconRef icon;                // none unless set
  glm::vec4 iconColor{1.0f};
  float fillAmount = 1.0f;  // 0..1 of the width, from the left
  bool outline = false;     // draws the shape's edge only
};

template <>
struct FieldCodec<ImageShape> {
  static std::string kind() { return "image shape"; }
  static bool read(const Json& j, ImageShape& out, LoadContext& ctx);
};
}  // namespace aloft
