// Every lesson, played from the lesson grid by the autopilot through the same clicks and stick a
// person uses: completed inside its time, the unlock counter raised only when the lesson was the
// next one, and the waypoint lessons paying 25 coins a waypoint.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/program.h"
#include "flightschool/flight_school_manager.h"
#include "flightschool/level_objects.h"
#include "flightschool/school_world.h"
#include "flightschool/selected_lesson.h"
#include "platform/core/live_behaviours.h"
#include "platform/store/store.h"

namespace aloft {
namespace {

int waypointsIn(SceneObject& lesson) {
  SceneObject* route = lesson.findChild("Route");
  int count = 0;
  for (std::size_t i = 0; route && i < route->childCount(); ++i)
    count += route->child(i).findChild("Coin Ring") != nullptr;
  return count;
}

class LessonAutopilot : public ::testing::TestWithParam<int> {};

TEST_P(LessonAutopilot, CompletesTheLessonInsideItsTime) {
  const int lesson = GetParam();
  // Odd lessons are flown as the next lesson to open; even ones again, with every lesson open.
  const bool next = lesson % 2 == 1;
  const int unlockedBefore = next ? lesson - 1 : 20;
  Options options = test::gridProgramOptions("aloft-lesson-" + std::to_string(lesson));
  options.autopilot = true;
  options.clicks = {"/Canvas/Lessons/" + std::to_string(lesson)};
  options.storeSets = {{"Unlocked", std::to_string(unlockedBefore)}, {"CoinCount", "1000"}};
  Program program(options);
  ASSERT_EQ(program.start(), 0);
  World& world = program.world();
  for (int frame = 0; frame < 600 && !live<FlightSchoolManager>(world); ++frame)
    program.step();
  FlightSchoolManager* school = live<FlightSchoolManager>(world);
  ASSERT_NE(school, nullptr) << "the grid did not open lesson " << lesson;
  ASSERT_EQ(SelectedLesson::of(world).number, lesson);
  const int pays = 25 * waypointsIn(*school->lessonGroups[lesson - 1]);

  for (int frame = 0; frame < 60 * 300 && !school->levelcompletepanel->activeInHierarchy();
       ++frame) {
    ASSERT_FALSE(school->levelfailpanel->activeInHierarchy()) << "lesson " << lesson << " failed";
    program.step();
  }
  ASSERT_TRUE(school->levelcompletepanel->activeInHierarchy()) << "lesson " << lesson;
  const float limit = LevelObjects::lessons()[lesson - 1].seconds;
  RecordProperty("seconds", std::to_string(limit - school->secondsLeft));
  EXPECT_GT(school->secondsLeft, 0.0f) << "lesson " << lesson << " ran out of time";
  EXPECT_EQ(world.store().readInt("Unlocked"), next ? lesson : 20) << "lesson " << lesson;
  EXPECT_EQ(world.store().readInt("CoinCount"), 1000 + pays) << "lesson " << lesson;
}

INSTANTIATE_TEST_SUITE_P(Lessons, LessonAutopilot, ::testing::Range(1, 21),
                         [](const auto& info) { return "Lesson" + std::to_string(info.param); });

}  // namespace
}  // namespace aloft
