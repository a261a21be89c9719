/*
 * Runs one frame of a world without objects and checks that the frame is counted.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"

TEST(World, RunsAnEmptyFrame) {
  aloft::World world;
  world.runFrame(1.0 / 60.0);
  EXPECT_EQ(world.time().frameCount(), 1u);
}
