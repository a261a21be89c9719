// Touch targets and text on the flight screen and the win panel: every button a finger can reach
// is at least 48 pixels each way, no two of them overlap and none runs past the window, and no
// text is drawn smaller than 12 pixels, at a phone-sized landscape window (780 x 360) and above.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "missions/career_scene.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_focus.h"
#include "platform/ui/ui_layout.h"

namespace aloft::test {
namespace {

constexpr float kSmallestTarget = 48.0f;  // px: about 9 mm under a finger
constexpr float kSmallestText = 12.0f;    // px, the height of a line

bool overlapping(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool inside(const Rect& r, glm::vec2 window) {
  return r.min.x >= 0.0f && r.min.y >= 0.0f && r.max.x <= window.x && r.max.y <= window.y;
}

// What is wrong with the screen as it stands at `window`, one problem a line; "" when nothing.
std::string problems(const World& world, glm::vec2 window) {
  std::ostringstream out;
  const std::vector<FocusTarget> targets = UiFocus::reachable(world, window);
  if (targets.empty()) out << "no button to press\n";
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const std::string path = targets[i].button->object().path();
    const glm::vec2 size = targets[i].rect.size();
    if (std::min(size.x, size.y) < kSmallestTarget)
      out << path << " is " << size.x << " x " << size.y << " px\n";
    if (!inside(targets[i].rect, window)) out << path << " runs past the window\n";
    for (std::size_t j = i + 1; j < targets.size(); ++j)
      if (overlapping(targets[i].rect, targets[j].rect))
        out << path << " overlaps " << targets[j].button->object().path() << "\n";
  }
  for (const UiElement& e : layoutUi(world, window)) {
    const Text* text = e.object->component<Text>();
    if (!text || !text->enabled() || text->text.empty()) continue;
    if (text->fontSize * e.scale < kSmallestText)
      out << e.object->path() << " text is " << text->fontSize * e.scale << " px\n";
  }
  return out.str();
}

using CareerTouchTargets = CareerScene;

TEST_F(CareerTouchTargets, FlightScreenAndWinPanelAreFingerSizedAtEverySize) {
  const std::vector<glm::vec2> windows{{780, 360}, {1280, 720}, {1920, 1080}};
  play(0);
  readyToFly();
  for (const glm::vec2 window : windows)
    EXPECT_EQ(problems(world, window), "") << "flight screen at " << window.x << "x" << window.y;
  flyInto("/Levels/Level 1/Route/Finish");
  ASSERT_TRUE(runUntil([this] { return on(manager().WinPanel); }, 20.0));
  for (const glm::vec2 window : windows)
    EXPECT_EQ(problems(world, window), "") << "win panel at " << window.x << "x" << window.y;
}

}  // namespace
}  // namespace aloft::test
