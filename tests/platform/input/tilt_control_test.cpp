// Tilt steering as a scheme: it steers only when chosen and sensed; the neutral comes from the
// first reading, each level's first flying frame and the Calibrate button; a missing or refused
// sensor leaves the stick steering and says so once.

#include <gtest/gtest.h>

#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/input/tilt_control.h"
#include "support/scene_folder.h"

namespace aloft::test {
namespace {

constexpr double kDt = 1.0 / 60.0;

struct TiltScheme : ::testing::Test {
  void SetUp() override {
    world.scenes().setAssets(folder.path());
    ASSERT_EQ(world.scenes().readBuildList(), "");
    ASSERT_EQ(world.scenes().loadNow("Level"), "");
    tilt.choose(true);
  }
  SceneFolder folder{{
      {"scenes.json", R"({"format": 1, "scenes": [
          {"name": "Level", "index": 0, "file": "level.json"}]})"},
      {"level.json", R"({"format": 1, "objects": []})"},
  }};
  World world;
  TiltControl& tilt = world.service<TiltControl>();

  // A phone flat on its back, its right edge `right` degrees down.
  void hold(float right) { tilt.sense(downFromOrientation(0.0f, right), 0); }
  float roll() {
    const std::optional<glm::vec2> axes = tilt.axes({});
    return axes ? axes->x : -99.0f;
  }
  void frame(bool flying) {
    world.runFrame(kDt);
    tilt.update(world, flying);
  }
};

TEST_F(TiltScheme, SteersOnlyWhenChosenAndSensed) {
  EXPECT_FALSE(tilt.axes({})) << "nothing sensed yet";
  hold(0.0f);
  EXPECT_EQ(roll(), 0.0f) << "the first reading is the neutral";
  hold(20.0f);
  EXPECT_GT(roll(), 0.3f);
  EXPECT_TRUE(tilt.steering()) << "the on-screen stick can hide";
  tilt.choose(false);
  EXPECT_FALSE(tilt.axes({})) << "the stick chosen: the tilt steers nothing";
  tilt.choose(true);
  tilt.setSensor(TiltSensor::Absent);  // the pad that sensed was pulled out
  EXPECT_FALSE(tilt.axes({}));
  EXPECT_FALSE(tilt.steering()) << "the stick comes back";
}

TEST_F(TiltScheme, EachLevelsFlightAndTheCalibrateButtonTakeANewNeutral) {
  hold(0.0f);
  frame(false);
  hold(15.0f);  // the player puts the phone down crooked on the objective panel
  frame(false);
  EXPECT_GT(roll(), 0.2f) << "no flight yet: the old neutral stands";
  frame(true);  // the flight begins
  hold(15.0f);
  EXPECT_EQ(roll(), 0.0f) << "held as the flight began: straight";
  frame(true);
  hold(30.0f);
  EXPECT_GT(roll(), 0.2f) << "only the first flying frame of a level calibrates";

  ASSERT_EQ(world.scenes().loadNow("Level"), "");  // the next level
  frame(false);
  hold(-10.0f);
  EXPECT_LT(roll(), -0.5f);
  frame(true);
  hold(-10.0f);
  EXPECT_EQ(roll(), 0.0f);

  tilt.calibrate();  // the Calibrate button
  const int before = tilt.calibrations();
  hold(5.0f);
  EXPECT_EQ(roll(), 0.0f);
  EXPECT_EQ(tilt.calibrations(), before + 1) << "the screen can tell its request was met";
}

TEST_F(TiltScheme, AMissingOrRefusedSensorIsSaidOnceAndTheStickSteers) {
  tilt.setSensor(TiltSensor::Absent);
  frame(false);
  EXPECT_EQ(tilt.notice(), "") << "said when it matters: in flight";
  frame(true);
  EXPECT_EQ(tilt.notice(), TiltControl::kNotAvailable);
  EXPECT_FALSE(tilt.axes({}));
  for (double t = 0; t < TiltControl::kNoticeSeconds + 0.1; t += kDt)
    frame(true);
  EXPECT_EQ(tilt.notice(), "") << "gone after a few seconds";
  ASSERT_EQ(world.scenes().loadNow("Level"), "");
  frame(true);
  EXPECT_EQ(tilt.notice(), "") << "once, not every level";

  tilt.setSensor(TiltSensor::Refused);  // the browser asked, the player said no
  frame(true);
  EXPECT_EQ(tilt.notice(), TiltControl::kRefused);

  TiltControl stickChosen;
  stickChosen.setSensor(TiltSensor::Absent);
  stickChosen.update(world, true);
  EXPECT_EQ(stickChosen.notice(), "") << "nothing to say to a player who steers by stick";
}

}  // namespace
}  // namespace aloft::test
