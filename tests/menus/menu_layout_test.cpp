// Every menu screen at a 16:9 window, a phone's 20:9 and a small phone: no text a player reads
// and no button a player can press lies under the banner advert's strip at the top centre, and
// every button is whole inside the window.

#include <gtest/gtest.h>

#include <sstream>

#include "app/advert_layout.h"
#include "menus/menu_scene.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_focus.h"
#include "platform/ui/ui_layout.h"

namespace aloft::test {
namespace {

bool overlapping(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool inside(const Rect& r, glm::vec2 window) {
  return r.min.x >= 0.0f && r.min.y >= 0.0f && r.max.x <= window.x && r.max.y <= window.y;
}

// Every text and pressable button under the banner and every button cut by the window's edge,
// one a line; "" when none.
std::string problems(const World& world, glm::vec2 window) {
  const Rect banner = bannerRect(window);
  std::ostringstream out;
  for (const FocusTarget& target : UiFocus::reachable(world, window)) {
    const std::string path = target.button->object().path();
    if (overlapping(target.rect, banner) && target.rect.size() != window)  // a full-screen shade
      out << path << " (button) is under the banner\n";
    if (!inside(target.rect, window)) out << path << " runs past the window\n";
  }
  for (const UiElement& e : layoutUi(world, window)) {
    const Text* text = e.object->component<Text>();
    if (text && text->enabled() && !text->text.empty() && overlapping(e.rect, banner))
      out << e.object->path() << " \"" << text->text << "\" is under the banner\n";
  }
  return out.str();
}

using MenuLayout = MenuScene;

TEST_F(MenuLayout, NothingToReadOrPressLiesUnderTheBannerOrPastTheWindow) {
  const struct {
    const char* screen;
    std::vector<std::string> clicks;  // from the home screen
  } screens[] = {
      {"home", {}},
      {"hangar", {"/Canvas/Home/Career"}},
      {"helicopter hangar", {"/Canvas/Home/Rescue"}},
      {"career grid", {"/Canvas/Home/Career", "/Canvas/Hangar/Select"}},
      {"survival grid", {"/Canvas/Home/Survival", "/Canvas/Hangar/Select"}},
      {"rescue grid", {"/Canvas/Home/Rescue", "/Canvas/Helicopter Hangar/Select"}},
      {"daily reward", {"/Canvas/Home/Top Buttons/Daily/Open"}},
      {"settings", {"/Canvas/Home/Top Buttons/Settings"}},
  };
  for (const auto& s : screens) {
    open();
    for (const std::string& path : s.clicks)
      ASSERT_TRUE(click(path)) << s.screen << ": " << path;
    for (const glm::vec2 window : {glm::vec2(1280, 720), glm::vec2(1600, 720), glm::vec2(780, 360)})
      EXPECT_EQ(problems(world, window), "") << s.screen << " at " << window.x << "x" << window.y;
  }
}

TEST_F(MenuLayout, TheLessonGridsTitleAndButtonsLieClearOfTheBanner) {
  ASSERT_EQ(world.scenes().loadNow("FlightSchoolGrid"), "");
  frame();
  for (const glm::vec2 window : {glm::vec2(1280, 720), glm::vec2(1600, 720), glm::vec2(780, 360)})
    EXPECT_EQ(problems(world, window), "") << "lesson grid at " << window.x << "x" << window.y;
}

}  // namespace
}  // namespace aloft::test
