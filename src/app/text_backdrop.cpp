#include "app/text_backdrop.h"

namespace aloft {

namespace {

// Covering enough that nothing bright behind shows through, and dark enough even if it did that
// a black rim at half strength would barely change it.
constexpr float kSolid = 0.85f;
constexpr float kDark = 0.25f;

bool contains(const Rect& outer, const Rect& inner) {
  return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
         inner.max.y <= outer.max.y;
}

}  // namespace

void TextBackdrops::drew(const UiView& element) {
  if (!element.image) return;
  const UiImageView& image = *element.image;
  const bool panel = image.shape == ImageShape::Rect || image.shape == ImageShape::Rounded;
  if (!panel || image.outline || image.fill < 1.0f || image.colour.w < kSolid) return;
  const glm::vec4& c = image.colour;
  const float luminance = 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
  // As bright as it could look with white behind what it lets through.
  const float seen = luminance * c.w + (1.0f - c.w);
  drawn_.push_back({element.rect, seen <= kDark});
}

bool TextBackdrops::onDark(const Rect& text) const {
  for (auto b = drawn_.rbegin(); b != drawn_.rend(); ++b)
    if (contains(b->rect, text)) return b->dark;
  return false;
}

}  // namespace aloft
