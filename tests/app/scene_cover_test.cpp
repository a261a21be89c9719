// The rows of the scene the window still shows under the user interface: solid bars across the
// whole width hide what is under them, anything else (rounded, see-through, partly filled,
// outlined, narrower than the window, in the middle) does not; a full-screen advert hides it all.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scene_cover.h"

namespace aloft {
namespace {

constexpr glm::vec2 kWindow{1280.0f, 720.0f};

UiView bar(float top, float bottom, float alpha = 1.0f, ImageShape shape = ImageShape::Rect) {
  UiView v;
  v.rect = Rect{{-100.0f, top}, {1380.0f, bottom}};
  UiImageView image;
  image.shape = shape;
  image.colour = {0.0f, 0.0f, 0.0f, alpha};
  v.image = image;
  return v;
}

TEST(SceneCover, SolidBarsAcrossTheWindowHideTheRowsUnderThem) {
  UiView narrow = bar(0, 110);
  narrow.rect.min.x = 20.0f;
  UiView partlyFilled = bar(0, 110);
  partlyFilled.image->fill = 0.5f;
  UiView outlined = bar(0, 110);
  outlined.image->outline = true;
  UiView text;  // words alone hide nothing
  text.rect = Rect{{0, 0}, kWindow};
  text.text = UiTextView{"Mission 1"};
  struct Case {
    std::string name;
    std::vector<UiView> ui;
    float top, bottom;
  };
  const std::vector<Case> cases = {
      {"no interface", {}, 0, 720},
      {"letterbox", {bar(0, 110), bar(550, 720)}, 109, 551},
      {"bars stacked, found in any order", {bar(100, 200), bar(-5, 100), bar(600, 720)}, 199, 601},
      {"a bar in the middle hides no edge", {bar(300, 400)}, 0, 720},
      {"see-through", {bar(0, 110, 0.9f)}, 0, 720},
      {"rounded corners", {bar(0, 110, 1.0f, ImageShape::Rounded)}, 0, 720},
      {"narrower than the window", {narrow}, 0, 720},
      {"partly filled", {partlyFilled}, 0, 720},
      {"outlined", {outlined}, 0, 720},
      {"text over the whole window", {text}, 0, 720},
  };
  for (const Case& c : cases) {
    const SceneRows rows = sceneRowsShown(c.ui, AdScreen{}, kWindow);
    EXPECT_FLOAT_EQ(rows.top, c.top) << c.name;
    EXPECT_FLOAT_EQ(rows.bottom, c.bottom) << c.name;
    EXPECT_FALSE(rows.empty()) << c.name;
  }
}

TEST(SceneCover, NothingShowsUnderAWholeWindowPanelOrAFullScreenAdvert) {
  EXPECT_TRUE(sceneRowsShown({bar(-10, 730)}, AdScreen{}, kWindow).empty());
  EXPECT_TRUE(sceneRowsShown({bar(0, 400), bar(390, 720)}, AdScreen{}, kWindow).empty());
  AdScreen advert;
  advert.fullscreen = AdScreen::Fullscreen{};
  EXPECT_TRUE(sceneRowsShown({}, advert, kWindow).empty());
  advert = AdScreen{};
  advert.banner = true;  // the banner is narrower than the window
  EXPECT_FALSE(sceneRowsShown({}, advert, kWindow).empty());
}

}  // namespace
}  // namespace aloft
