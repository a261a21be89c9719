// The level timer: its time format, real-time counting at any game speed, and running out.

#include <gtest/gtest.h>

#include "missions/time_format.h"
#include "missions/timer.h"
#include "platform/core/world.h"

namespace aloft {
namespace {

TEST(TimeFormat, MinutesAndSecondsPaddedToTwoDigits) {
  // Whole seconds are cut, not rounded, so 75.9 becomes 75, shown as one minute and 15 seconds,
  // and 59.999 stays at 59. Minutes are not carried into hours, and a time below zero reads as
  // zero.
  const std::pair<double, const char*> cases[] = {
      {75.9, "01:15"},   {5.2, "00:05"}, {600.0, "10:00"}, {6000.0, "100:00"},
      {59.999, "00:59"}, {0.0, "00:00"}, {-3.0, "00:00"},
  };
  for (const auto& [seconds, shown] : cases)
    EXPECT_EQ(formatMinutesSeconds(seconds), shown) << seconds;
}

struct TimerWorld {
  TimerWorld(float levelTime) {
    SceneObject& label = world.createObject("Countdown");
    text = &label.addComponent<Text>();
    timer = &world.createObject("Timerbar").addComponent<Timer>();
    timer->timerText = text;
    timer->time = levelTime;
    // Captured lines let a test count what the timer logged.
    world.log().capture(true);
  }
  // Adding 0.5 before the cast rounds to the nearest whole frame, so 1.0 / 60.0 seconds gives
  // exactly one.
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
      world.runFrame(1.0 / 60.0);
  }
  World world;
  Text* text = nullptr;
  Timer* timer = nullptr;
};

TEST(Timer, CountsRealTimeWhateverTheGameSpeed) {
  // Scale 0 stops game time altogether, yet two seconds of frames must still take the label from
  // 60 to 58.
  for (double scale : {0.0, 1.0, 3.0}) {
    TimerWorld t(60.0f);
    t.world.time().setTimeScale(scale);
    t.run(2.0);
    EXPECT_NEAR(t.timer->timeSpent, 2.0f, 1e-3f) << "scale " << scale;
    EXPECT_EQ(t.text->text, "00:58") << "scale " << scale;
  }
}

TEST(Timer, HiddenObjectSuspendsTheCountdown) {
  TimerWorld t(60.0f);
  t.run(1.0);
  const float spent = t.timer->timeSpent;
  t.timer->object().setActive(false);
  t.run(5.0);
  EXPECT_FLOAT_EQ(t.timer->timeSpent, spent);
  t.timer->object().setActive(true);
  t.run(1.0);
  EXPECT_GT(t.timer->timeSpent, spent + 0.9f);
}

TEST(Timer, RunningOutHidesTheTextAndFreezesTheTimeSpent) {
  TimerWorld t(1.0f);
  t.run(3.0);
  EXPECT_TRUE(t.timer->gameOver);
  EXPECT_EQ(t.text->text, "00:00");
  EXPECT_FALSE(t.text->object().activeSelf());
  // The end can only be noticed on a tick, so the time spent may pass the level time by up to one
  // frame.
  EXPECT_NEAR(t.timer->timeSpent, 1.0f, 1.0f / 60.0f + 1e-4f);
  const float frozen = t.timer->timeSpent;
  t.run(1.0);
  EXPECT_EQ(t.timer->timeSpent, frozen);
  EXPECT_EQ(t.world.log().captured().size(), 1u) << "the time spent is logged once";
}

TEST(Timer, ZeroLevelTimeEndsOnTheFirstTick) {
  TimerWorld t(0.0f);
  t.run(1.0 / 60.0);
  EXPECT_TRUE(t.timer->gameOver);
  EXPECT_EQ(t.text->text, "00:00");
}

}  // namespace
}  // namespace aloft
