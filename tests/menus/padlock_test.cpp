// A locked lesson's padlock sits beside its number, never over a digit, at every window shape:
// the digits' drawn extent (as wide as the bold face's figures can be, the line's full height)
// and the padlock's rectangle do not meet.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "menus/menu_scene.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_scaling.h"

namespace aloft::test {
namespace {

constexpr float kFigureWidth = 0.65f;  // of a line's height: the bold figures are 0.6, and a margin

bool meet(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Where a text's characters are drawn in its rectangle: its alignment places the block.
Rect inked(const Rect& r, const Text& text, float pixels) {
  const glm::vec2 size(pixels * kFigureWidth * static_cast<float>(text.text.size()), pixels);
  const glm::vec2 align = text.alignment.point;
  const glm::vec2 min(r.min.x + (r.size().x - size.x) * align.x,
                      r.min.y + (r.size().y - size.y) * (1.0f - align.y));
  return {min, min + size};
}

TEST_F(MenuScene, ALockedLessonsPadlockNeverCoversADigitOfItsNumber) {
  store.writeInt("Unlocked", 1);
  ASSERT_EQ(world.scenes().loadNow("FlightSchoolGrid"), "");
  frame();
  const UiScaling& scaling = world.service<UiScaling>();
  for (const glm::vec2 window : {glm::vec2(1280, 720), glm::vec2(780, 360), glm::vec2(360, 780),
                                 glm::vec2(844, 390), glm::vec2(1920, 1080)}) {
    const std::vector<UiElement> elements = layoutUi(world, window);
    auto rectOf = [&](const std::string& path) -> const UiElement* {
      for (const UiElement& e : elements)
        if (e.object->path() == path) return &e;
      return nullptr;
    };
    int locked = 0;
    for (int n = 2; n <= 20; ++n) {
      const std::string tile = "/Canvas/Lessons/" + std::to_string(n);
      const UiElement* padlock = rectOf(tile + "/Lock/Padlock");
      const UiElement* number = rectOf(tile + "/Number");
      ASSERT_NE(number, nullptr) << tile;
      if (!padlock) continue;
      ++locked;
      const Text& text = *number->object->component<Text>();
      const Rect digits =
          inked(number->rect, text, scaling.textPixels(text.fontSize, number->scale));
      EXPECT_FALSE(meet(digits, padlock->rect))
          << "lesson " << n << "'s padlock covers its number at " << window.x << "x" << window.y;
    }
    EXPECT_EQ(locked, 18) << "lessons 3 to 20 are locked";
  }
}

}  // namespace
}  // namespace aloft::test
