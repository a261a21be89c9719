#include "app/scene_cover.h"

#include <algorithm>

namespace aloft {

namespace {

constexpr float kSpare = 1.0f;  // pixels of a bar's edge the scene still fills

// A bar hides what is under it when it is an unclipped, solid rectangle across the window.
bool hidesRows(const UiView& e, float windowWidth) {
  if (!e.image) return false;
  const UiImageView& image = *e.image;
  return image.shape == ImageShape::Rect && !image.outline && image.fill >= 1.0f &&
         image.colour.w >= 1.0f && e.rect.min.x <= 0.0f && e.rect.max.x >= windowWidth;
}

}  // namespace

SceneRows sceneRowsShown(const std::vector<UiView>& ui, const AdScreen& ads, glm::vec2 window) {
  if (ads.fullscreen) return {0.0f, 0.0f};
  SceneRows rows{0.0f, window.y};
  // Bars may stack, so each one found can let another reach further in; a handful at most.
  for (bool grew = true; grew;) {
    grew = false;
    for (const UiView& e : ui) {
      if (!hidesRows(e, window.x)) continue;
      const Rect& r = e.rect;
      if (r.min.y <= rows.top && r.max.y > rows.top) {
        rows.top = r.max.y;
        grew = true;
      }
      if (r.max.y >= rows.bottom && r.min.y < rows.bottom) {
        rows.bottom = r.min.y;
        grew = true;
      }
      if (rows.empty()) return {0.0f, 0.0f};
    }
  }
  if (rows.top > 0.0f) rows.top = std::max(0.0f, rows.top - kSpare);
  if (rows.bottom < window.y) rows.bottom = std::min(window.y, rows.bottom + kSpare);
  return rows;
}

}  // namespace aloft
