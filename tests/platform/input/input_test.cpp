// Virtual axes and buttons, and the scrollbar that feeds an axis.

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/scrollbar_axis.h"
#include "platform/ui/scrollbar.h"

namespace aloft {
namespace {

// Writes axes and buttons by name and reads them back, then lets a scrollbar component do the
// writing. An axis is held within -1 to 1, and NaN becomes 0. A button stays down until released,
// but its press is reported only in the frame it happened, so a frame is run between the reads.
TEST(Input, AxesClampAndButtonsReportTheirFrameOfPress) {
  World world;
  Input& input = world.input();
  struct Case {
    float written, read;
  };
  for (const Case& c : {Case{0.3f, 0.3f}, Case{-4, -1}, Case{4, 1},
                        Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
    input.setAxis("Mouse X", c.written);
    EXPECT_EQ(input.axis("Mouse X"), c.read) << c.written;
  }
  EXPECT_EQ(input.axis("No such axis"), 0.0f);
  input.setButton("Fire1", true);
  EXPECT_TRUE(input.button("Fire1"));
  EXPECT_TRUE(input.buttonDown("Fire1"));
  world.runFrame(1.0 / 60.0);
  EXPECT_TRUE(input.button("Fire1"));
  EXPECT_FALSE(input.buttonDown("Fire1"));
  input.releaseAll();
  EXPECT_FALSE(input.button("Fire1"));
  EXPECT_EQ(input.axis("Mouse X"), 0.0f);
}

TEST(Input, AScrollbarFeedsItsAxisUntilItIsDisabled) {
  World world;
  SceneObject& bar = world.createObject("Throttle");
  Scrollbar& scrollbar = bar.addComponent<Scrollbar>();
  ScrollbarAxis& axis = bar.addComponent<ScrollbarAxis>();
  scrollbar.setValue(0.75f);
  world.runFrame(1.0 / 60.0);
  EXPECT_EQ(world.input().axis("Vertical"), 0.75f);
  // Disabling clears the axis at once, with no frame between. The frame after it shows that the
  // scrollbar's 0.75 is not written again.
  axis.setEnabled(false);
  EXPECT_EQ(world.input().axis("Vertical"), 0.0f);
  world.runFrame(1.0 / 60.0);
  EXPECT_EQ(world.input().axis("Vertical"), 0.0f);
}

}  // namespace
}  // namespace aloft
