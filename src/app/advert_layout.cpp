/*
 * Works out the two adverts' rectangles in window pixels, y running down from the top, both sized
 * by one shared scale.
 */
#include "app/advert_layout.h"

#include <algorithm>

namespace aloft {

float advertScale(glm::vec2 window) {
  // The tighter side decides: 1920 x 720 gives min(1.5, 1) = 1.
  return std::max(0.25f, std::min(window.x / 1280.0f, window.y / 720.0f));
}

Rect bannerRect(glm::vec2 window) {
  const glm::vec2 size = glm::vec2(640.0f, 64.0f) * advertScale(window);
  return {{(window.x - size.x) * 0.5f, 0.0f}, {(window.x + size.x) * 0.5f, size.y}};
}

Rect mrecRect(glm::vec2 window) {
  const float scale = advertScale(window);
  const glm::vec2 size = glm::vec2(300.0f, 250.0f) * scale;
  const float margin = 8.0f * scale;
  return {{margin, window.y - size.y - margin}, {margin + size.x, window.y - margin}};
}

}  // namespace aloft
