// The UI's fonts stay within a texture every phone's graphics take, however large the canvas.

#include <gtest/gtest.h>

#include "app/ui_drawer.h"
#include "platform/core/world.h"

namespace aloft::test {
namespace {

TEST(UiDrawerFonts, TheAtlasFitsATextureOf4096PixelsASideAtAnyCanvasSize) {
  struct Case {
    const char* what;
    glm::vec2 window;  // canvas pixels
  };
  for (const Case& c : {
           Case{"a phone upright at 3 pixels per point", {1170, 2532}},
           Case{"the same phone held sideways", {2532, 1170}},
           Case{"a 4K screen", {3840, 2160}},
           Case{"a large screen at 3 pixels per point", {7680, 4320}},
       }) {
    World world;
    UiDrawer ui;
    ui.start(world, c.window);
    const glm::ivec2 atlas = ui.fontAtlasSize();
    EXPECT_GT(atlas.x * atlas.y, 0) << c.what;
    EXPECT_LE(atlas.x, 4096) << c.what;
    EXPECT_LE(atlas.y, 4096) << c.what;
  }
}

}  // namespace
}  // namespace aloft::test
