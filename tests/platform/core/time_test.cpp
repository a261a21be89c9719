// Time scale, clocks and the number of fixed steps a frame runs.

#include <gtest/gtest.h>

#include "platform/core/step_planner.h"
#include "platform/core/world.h"

namespace aloft {
namespace {

struct ScaleCase {
  double scale;
  int stepsInOneSecond;  // at 60 frames per second of real time
  double gameClock;
};

class StepsPerScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(StepsPerScale, OneRealSecond) {
  World world;
  int steps = 0;
  world.time().setTimeScale(GetParam().scale);
  for (int frame = 0; frame < 60; ++frame) {
    world.runFrame(1.0 / 60.0);
    steps += world.stepsLastFrame();
  }
  EXPECT_EQ(steps, GetParam().stepsInOneSecond);
  EXPECT_NEAR(world.time().time(), GetParam().gameClock, 1e-9);
  EXPECT_NEAR(world.time().realTime(), 1.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Scales, StepsPerScale,
                         ::testing::Values(ScaleCase{0.0, 0, 0.0}, ScaleCase{0.5, 25, 0.5},
                                           ScaleCase{1.0, 50, 1.0}, ScaleCase{2.0, 100, 2.0},
                                           ScaleCase{3.0, 150, 3.0}));

TEST(StepPlanner, LongFramesAreCappedAndTheRestDropped) {
  World world;
  world.time().setTimeScale(3.0);
  world.runFrame(5.0);  // a stall: the frame counts as 1/3 s, times 3
  EXPECT_EQ(world.time().deltaTime(), 1.0);
  EXPECT_EQ(world.stepsLastFrame(), StepPlanner::kMaxSteps);
  world.runFrame(1.0 / 60.0);  // nothing of the stall is left over
  EXPECT_EQ(world.stepsLastFrame(), 2);
}

TEST(StepPlanner, StepLengthIsWhatBehavioursReadDuringAStep) {
  struct Reader : Behaviour {
    void physicsStep() override { stepDt = world().time().deltaTime(); }
    void frame() override { frameDt = world().time().deltaTime(); }
    double stepDt = 0, frameDt = 0;
  };
  World world;
  Reader& r = world.createObject("R").addComponent<Reader>();
  world.time().setTimeScale(2.0);
  world.runFrame(0.05);
  EXPECT_DOUBLE_EQ(r.stepDt, 0.02);
  EXPECT_DOUBLE_EQ(r.frameDt, 0.1);
}

}  // namespace
}  // namespace aloft
