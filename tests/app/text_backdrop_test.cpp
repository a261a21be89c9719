// Text drawn over a solid dark panel needs no shadow or rim to be read; over the scene, a bright
// or see-through panel, or one it spills out of, it keeps them. The last panel under it counts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/text_backdrop.h"

namespace aloft {
namespace {

UiView panel(Rect r, glm::vec4 colour, ImageShape shape = ImageShape::Rounded) {
  UiView v;
  v.rect = r;
  UiImageView image;
  image.shape = shape;
  image.colour = colour;
  v.image = image;
  return v;
}

constexpr glm::vec4 kNavy{0.12f, 0.16f, 0.24f, 0.95f};
constexpr glm::vec4 kGreen{0.15f, 0.6f, 0.3f, 1.0f};
const Rect kPanel{{20, 20}, {250, 80}};
const Rect kLabel{{40, 30}, {230, 70}};

TEST(TextBackdrops, OnlyASolidDarkPanelUnderTheWholeTextSparesItsShadow) {
  UiView outlined = panel(kPanel, kNavy);
  outlined.image->outline = true;
  UiView half = panel(kPanel, kNavy);
  half.image->fill = 0.5f;
  struct Case {
    std::string name;
    std::vector<UiView> drawn;
    Rect text;
    bool dark;
  };
  const std::vector<Case> cases = {
      {"nothing under it", {}, kLabel, false},
      {"dark panel", {panel(kPanel, kNavy)}, kLabel, true},
      {"dark square panel", {panel(kPanel, kNavy, ImageShape::Rect)}, kLabel, true},
      {"spills out of the panel", {panel(kPanel, kNavy)}, Rect{{10, 30}, {230, 70}}, false},
      {"bright button", {panel(kPanel, kGreen)}, kLabel, false},
      {"see-through dark", {panel(kPanel, {0, 0, 0, 0.5f})}, kLabel, false},
      {"dark circle", {panel(kPanel, kNavy, ImageShape::Circle)}, kLabel, false},
      {"outlined", {outlined}, kLabel, false},
      {"partly filled", {half}, kLabel, false},
      {"bright button on a dark panel",
       {panel(kPanel, kNavy), panel(kLabel, kGreen)},
       kLabel,
       false},
      {"dark badge on a bright button",
       {panel(kPanel, kGreen), panel(kLabel, kNavy)},
       kLabel,
       true},
  };
  TextBackdrops backdrops;
  for (const Case& c : cases) {
    backdrops.clear();
    for (const UiView& e : c.drawn)
      backdrops.drew(e);
    EXPECT_EQ(backdrops.onDark(c.text), c.dark) << c.name;
  }
}

}  // namespace
}  // namespace aloft
