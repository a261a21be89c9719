// Tilt steering's mapping as tables: how the phone is turned and tilted, from how it was held at
// calibration, to the roll and pitch axes; the dead zone, full deflection, sensitivity and invert.
// Readings are the browser's orientation angles (beta, gamma in degrees); a pad's filter feeds the
// same mapping, checked last.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/gravity_filter.h"
#include "platform/input/tilt_mapping.h"

namespace aloft::test {
namespace {

struct Pose {
  float beta;
  float gamma;
};

glm::vec2 axesFor(int screenAngle, Pose neutral, Pose now, TiltShape shape = {}) {
  return tiltAxes(screenTilt(downFromOrientation(now.beta, now.gamma), screenAngle),
                  screenTilt(downFromOrientation(neutral.beta, neutral.gamma), screenAngle), shape);
}

int sign(float v) {
  return v > 0.0f ? 1 : v < 0.0f ? -1 : 0;
}

TEST(TiltMapping, EachWayOfHoldingThePhoneSteersTheWayThePlayerTilts) {
  // Held upright the phone leans back 40 degrees (beta 40). Turned to landscape its top points
  // left at 90 and right at 270, and leaning the screen back 40 degrees is then gamma -40 or +40.
  struct Case {
    const char* what;
    int screenAngle;
    Pose neutral, now;
    int roll, pitch;  // the signs the axes must have
  };
  for (const Case& c : {
           Case{"upright, right edge down", 0, {40, 0}, {40, 12}, 1, 0},
           Case{"upright, left edge down", 0, {40, 0}, {40, -12}, -1, 0},
           Case{"upright, top away (stick forward)", 0, {40, 0}, {28, 0}, 0, 1},
           Case{"upright, top towards you", 0, {40, 0}, {52, 0}, 0, -1},
           Case{"flat on a table, right edge down", 0, {0, 0}, {0, 12}, 1, 0},
           Case{"landscape top left, right edge down", 90, {0, -40}, {12, -40}, 1, 0},
           Case{"landscape top left, top away", 90, {0, -40}, {0, -28}, 0, 1},
           Case{"landscape top left, top towards you", 90, {0, -40}, {0, -52}, 0, -1},
           Case{"landscape top right, right edge down", 270, {0, 40}, {-12, 40}, 1, 0},
           Case{"landscape top right, top away", 270, {0, 40}, {0, 28}, 0, 1},
           // The same reading means the opposite on the other landscape: the angle is not ignored.
           Case{"landscape top right, top-left gesture", 270, {0, 40}, {12, 40}, -1, 0},
           Case{"upside down, right edge down", 180, {-40, 0}, {-40, -12}, 1, 0},
           Case{"held as calibrated", 90, {5, -35}, {5, -35}, 0, 0},
       }) {
    const glm::vec2 axes = axesFor(c.screenAngle, c.neutral, c.now);
    EXPECT_EQ(sign(axes.x), c.roll) << c.what << ": roll " << axes.x;
    EXPECT_EQ(sign(axes.y), c.pitch) << c.what << ": pitch " << axes.y;
    // 12 degrees is felt.
    EXPECT_TRUE(c.roll == 0 || std::abs(axes.x) > 0.2f) << c.what << ": roll " << axes.x;
    EXPECT_TRUE(c.pitch == 0 || std::abs(axes.y) > 0.2f) << c.what << ": pitch " << axes.y;
  }
}

TEST(TiltMapping, DeadZoneFullDeflectionSensitivityAndInvert) {
  const float dead = glm::degrees(kTiltDeadZone);
  const float full = glm::degrees(kFullTilt);
  struct Case {
    float rightEdgeDown, topAway;  // degrees from the neutral, flat on a table
    TiltShape shape;
    float roll, pitch;
  };
  for (const Case& c : {
           Case{dead - 0.1f, -(dead - 0.1f), {}, 0.0f, 0.0f},  // a resting hand steers nothing
           Case{(dead + full) / 2, 0, {}, 0.5f, 0.0f},         // half way, half deflection
           Case{0, -(dead + full) / 2, {}, 0.0f, -0.5f},
           Case{full, 0, {}, 1.0f, 0.0f},                          // full at the full tilt
           Case{0, full * 2, {}, 0.0f, 1.0f},                      // and no further
           Case{(dead + full) / 2, 0, {2.0f, false}, 1.0f, 0.0f},  // twice as sensitive
           Case{(dead + full) / 2, 0, {0.5f, false}, 0.25f, 0.0f},
           Case{0, (dead + full) / 2, {1.0f, true}, 0.0f, -0.5f},  // inverted pitch
           Case{(dead + full) / 2, 0, {1.0f, true}, 0.5f, 0.0f},   // but not roll
       }) {
    const glm::vec2 axes = axesFor(0, {0, 0}, {-c.topAway, c.rightEdgeDown}, c.shape);
    EXPECT_NEAR(axes.x, c.roll, 0.02f) << c.rightEdgeDown << " right, " << c.topAway << " away";
    EXPECT_NEAR(axes.y, c.pitch, 0.02f) << c.rightEdgeDown << " right, " << c.topAway << " away";
  }
}

TEST(TiltMapping, TheNeutralFollowsTheScreenFromOneLandscapeToTheOther) {
  // Calibrated with the top to the left, the player turns the phone round and holds it the same
  // way: the aircraft flies on straight, no sudden dive.
  const TiltAngles neutral = screenTilt(downFromOrientation(0, -40), 90);
  const glm::vec2 turned = tiltAxes(screenTilt(downFromOrientation(0, 40), 270), neutral, {});
  EXPECT_EQ(turned, glm::vec2(0.0f));
  const glm::vec2 upright = tiltAxes(screenTilt(downFromOrientation(40, 0), 0), neutral, {});
  EXPECT_EQ(upright, glm::vec2(0.0f)) << "and upright, leaning back as much";
  EXPECT_EQ(screenTilt(glm::vec3(0.0f), 0), TiltAngles{}) << "no reading, no tilt";
}

TEST(GravityFilter, APadRolledRightSteersRightAtOnceAndSettlesOnTheAccelerometer) {
  constexpr float dt = 1.0f / 60.0f;
  const glm::vec3 level(0.0f, 9.81f, 0.0f);  // held in front of you, at rest
  GravityFilter filter;
  filter.update(glm::vec3(0.0f), level, dt);
  ASSERT_TRUE(filter.down());
  const TiltAngles neutral = screenTilt(*filter.down(), 0);
  // Rolled right (clockwise as the player sees it) at one radian a second for a fifth of a
  // second, while the accelerometer still shakes with the movement and says level.
  for (int i = 0; i < 12; ++i)
    filter.update(glm::vec3(0.0f, 0.0f, -1.0f), level, dt);
  EXPECT_GT(tiltAxes(screenTilt(*filter.down(), 0), neutral, {}).x, 0.1f) << "the gyro leads";
  // Held still there: the accelerometer's level wins within a second or two.
  for (int i = 0; i < 120; ++i)
    filter.update(glm::vec3(0.0f), level, dt);
  EXPECT_EQ(tiltAxes(screenTilt(*filter.down(), 0), neutral, {}), glm::vec2(0.0f));
  // Without a gyro the accelerometer alone steers, smoothed.
  GravityFilter accelOnly;
  const glm::vec3 rolled(-9.81f * std::sin(0.3f), 9.81f * std::cos(0.3f), 0.0f);
  for (int i = 0; i < 60; ++i)
    accelOnly.update(std::nullopt, rolled, dt);
  EXPECT_GT(tiltAxes(screenTilt(*accelOnly.down(), 0), neutral, {}).x, 0.5f);
}

}  // namespace
}  // namespace aloft::test
