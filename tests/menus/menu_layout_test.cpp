// Every menu screen at a 16:9 window, a phone's 20:9 and a small phone: no text a player reads
// and no button a player can press lies under the banner advert's strip at the top centre, and
// every button is whole inside the window. The hangars' aircraft stand on their turntables, clear
// of the buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include <glm/gtc/matrix_transform.hpp>

#include "app/advert_layout.h"
#include "menus/menu_scene.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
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
  keepRunsOfTheFirstLevels();
  std::vector<MenuScreen> screens = menuScreens();
  screens.insert(screens.end(), levelCards().begin(), levelCards().end());
  screens.push_back({"settings", {"/Canvas/Home/Top Buttons/Settings"}});
  for (const MenuScreen& s : screens) {
    ASSERT_EQ(reach(s), "") << s.name;
    for (const glm::vec2 window : {glm::vec2(1280, 720), glm::vec2(1600, 720), glm::vec2(780, 360)})
      EXPECT_EQ(problems(world, window), "") << s.name << " at " << window.x << "x" << window.y;
  }
}

// Every point the model draws, in its turntable's own frame (the turntable only turns about its
// own up axis, so these points turned with it are everything it shows).
std::vector<glm::vec3> drawnPoints(const SceneObject& model, const Transform& turntable) {
  std::vector<glm::vec3> points;
  std::vector<const SceneObject*> open{&model};
  const glm::mat4 toTurntable = turntable.worldToLocal();
  while (!open.empty()) {
    const SceneObject* o = open.back();
    open.pop_back();
    if (!o->activeInHierarchy()) continue;
    if (const MeshRenderer* r = o->component<MeshRenderer>(); r && r->enabled()) {
      const glm::mat4 m = toTurntable * o->transform().localToWorld();
      for (const glm::vec3& p : buildMesh(r->mesh).positions)
        points.push_back(m * glm::vec4(p, 1));
    }
    for (std::size_t i = 0; i < o->childCount(); ++i)
      open.push_back(&o->child(i));
  }
  return points;
}

// The window pixels (min top-left) the points cover through the camera in a whole turn of the
// turntable.
Rect onScreen(const std::vector<glm::vec3>& points, const Transform& turntable, Camera& camera,
              glm::vec2 window) {
  const glm::mat4 base = turntable.localToWorld();
  const glm::mat4 toClip = camera.projection(window.x / window.y) * camera.view();
  Rect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (int degrees = 0; degrees < 360; degrees += 10) {
    const glm::mat4 m =
        toClip * base * glm::rotate(glm::mat4(1), glm::radians(float(degrees)), glm::vec3(0, 1, 0));
    for (const glm::vec3& p : points) {
      const glm::vec4 clip = m * glm::vec4(p, 1);
      const glm::vec2 ndc = glm::vec2(clip) / clip.w;
      const glm::vec2 pixel{(ndc.x + 1) * 0.5f * window.x, (1 - ndc.y) * 0.5f * window.y};
      r.min = glm::min(r.min, pixel);
      r.max = glm::max(r.max, pixel);
    }
  }
  return r;
}

// The hangar's 3D model is drawn by the renderer, not laid out with the buttons: through the
// menu camera, each aircraft in a whole turn of its turntable stays inside the window and clear
// of every button, at desktop sizes and a phone either way up, and stands on the floor.
TEST_F(MenuLayout, TheHangarsModelsStandOnTheirTurntableClearOfEveryButton) {
  const struct {
    const char* card;
    const char* stage;
    bool helicopters;
  } hangars[] = {{"/Canvas/Home/Career", "/Camera/Aeroplane Stage", false},
                 {"/Canvas/Home/Rescue", "/Camera/Helicopter Stage", true}};
  for (const auto& h : hangars) {
    open();
    ASSERT_TRUE(click(h.card));
    const Transform& turntable = find(std::string(h.stage) + "/Turntable")->transform();
    const std::vector<glm::vec3> floor =
        drawnPoints(*find(std::string(h.stage) + "/Floor"), turntable);
    float floorTop = -1e9f;
    for (const glm::vec3& p : floor)
      floorTop = std::max(floorTop, p.y);
    Camera* camera = activeCamera(world);
    ASSERT_NE(camera, nullptr);
    const auto& models = h.helicopters ? menu().hangar.helicopters : menu().hangar.airplane;
    for (std::size_t i = 0; i < models.size(); ++i) {
      (h.helicopters ? menu().hangar.currentHelicopterIndex : menu().hangar.currentAirplaneIndex) =
          int(i);
      h.helicopters ? menu().hangar.ChangeHelicopter() : menu().hangar.ChangeAirplane();
      frame();
      const std::string name = models[i]->name();
      const std::vector<glm::vec3> points = drawnPoints(*models[i], turntable);
      float lowest = 1e9f;
      for (const glm::vec3& p : points)
        lowest = std::min(lowest, p.y);
      EXPECT_NEAR(lowest, floorTop, 0.05f)
          << name << " stands " << lowest - floorTop << " m above its turntable's floor";
      for (const glm::vec2 window : {glm::vec2(1280, 720), glm::vec2(1920, 1080),
                                     glm::vec2(780, 360), glm::vec2(360, 780)}) {
        const Rect shown = onScreen(points, turntable, *camera, window);
        EXPECT_TRUE(inside(shown, window))
            << name << " runs past the edge of a " << window.x << "x" << window.y << " window";
        for (const FocusTarget& t : UiFocus::reachable(world, window))
          if (overlapping(shown, t.rect))
            ADD_FAILURE() << name << " at " << window.x << "x" << window.y << " overlaps "
                          << t.button->object().path();
      }
    }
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
