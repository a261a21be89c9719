#pragma once
// Where the test network's banner and medium rectangle sit in the window: the banner is a
// 640 x 64 strip at the top centre, the medium rectangle 300 x 250 at the bottom left, both in
// the same scale as the user interface (1 at 1280 x 720, never below 0.25). Screens keep what a
// player reads or presses out of the banner's strip.

#include <glm/glm.hpp>

#include "platform/ui/rect_transform.h"

namespace aloft {

// Window pixels per advert unit at this window size.
float advertScale(glm::vec2 window);
Rect bannerRect(glm::vec2 window);
Rect mrecRect(glm::vec2 window);

}  // namespace aloft
