// The loading overlay: its bar fills in game time from 0 each time it is shown; with `isMainMenu`
// it closes itself when full, without it it stays full. (Handing over to the Rescue manager is
// shown by the Rescue flow through its real scene.)

#include <gtest/gtest.h>

#include "menus/simple_loading.h"
#include "platform/core/world.h"
#include "platform/ui/slider.h"

namespace aloft {
namespace {

TEST(SimpleLoading, FillsFromZeroEachTimeAndClosesOnlyWhenAsked) {
  for (bool closes : {false, true}) {
    SCOPED_TRACE(closes);
    World world;
    world.time().setTimeScale(0.0);  // shown over a frozen panel: it runs at normal speed
    SceneObject& overlay = world.createObject("Overlay");
    Slider& bar = overlay.addComponent<Slider>();
    overlay.setActive(false);
    SimpleLoading& loading = overlay.addComponent<SimpleLoading>();
    loading.loadingSlider = &bar;
    loading.totalLoadingTime = 2.0f;
    loading.isMainMenu = closes;
    overlay.setActive(true);
    world.runFrame(0.02);
    EXPECT_DOUBLE_EQ(world.time().timeScale(), 1.0);
    EXPECT_FLOAT_EQ(bar.maxValue, 2.0f);
    for (int i = 0; i < 50; ++i)
      world.runFrame(0.02);
    EXPECT_NEAR(bar.value(), 1.0f, 0.05f);
    EXPECT_TRUE(overlay.activeSelf());
    for (int i = 0; i < 60; ++i)
      world.runFrame(0.02);
    EXPECT_FLOAT_EQ(bar.value(), 2.0f);
    EXPECT_EQ(overlay.activeSelf(), !closes);

    overlay.setActive(false);
    overlay.setActive(true);
    world.runFrame(0.02);
    EXPECT_LT(bar.value(), 0.1f);
  }
}

}  // namespace
}  // namespace aloft
