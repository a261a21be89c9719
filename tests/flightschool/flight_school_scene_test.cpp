// The flight school through its real scenes: the grid's locks, a lesson's briefing and panels,
// the fail, restart, complete, next, and the way back after the last lesson.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/device_input.h"
#include "app/program.h"
#include "flightschool/flight_school_manager.h"
#include "flightschool/school_world.h"
#include "flightschool/selected_lesson.h"
#include "platform/audio/audio.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/scene_manager.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_focus.h"

namespace aloft {
namespace {

// Runs the whole program on its real scenes and plays it through button clicks, with objects named
// by their scene path. A test calls start first, which fills the store and makes the program the
// other helpers use; fly then goes from the grid through the briefing into a lesson. Clicks and
// run step the program, so the scene loads and panel changes they cause have happened before the
// next check. Where flying a lesson to its end would take too long, the test calls the manager's
// own ending method and returns to clicking afterwards.
struct SchoolScenes : ::testing::Test {
  void start(int unlocked, const std::string& scene = "FlightSchoolGrid") {
    // A folder per case: the cases run side by side.
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    Options options = test::gridProgramOptions("aloft-school-" + name);
    options.startScene = scene;
    options.storeSets = {{"Unlocked", std::to_string(unlocked)}, {"CoinCount", "40"}};
    program = std::make_unique<Program>(options);
    ASSERT_EQ(program->start(), 0);
    program->step();
  }

  World& world() { return program->world(); }
  void run(double seconds) {
    // Counts 60 steps to the second, so 0.1 is 6 steps. The count does not depend on the time
    // scale, so a paused lesson is stepped as well.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
      program->step();
  }
  Button* button(const std::string& path) {
    SceneObject* o = world().findPath(path);
    return o ? o->component<Button>() : nullptr;
  }
  // Clicks like a person: only what is shown and interactable.
  bool click(const std::string& path) {
    Button* b = button(path);
    // The result is kept before the steps run, because the click may load another scene and the
    // button must not be touched after that.
    const bool done = b && b->click();
    run(0.1);
    return done;
  }
  // A path that leads nowhere counts as not shown, so the same check works before and after a
  // scene change.
  bool on(const std::string& path) {
    SceneObject* o = world().findPath(path);
    return o && o->activeInHierarchy();
  }
  // Valid only while a lesson scene is loaded, as the grid has no manager to point to. Fetch it
  // again after a restart or a next lesson rather than keep the reference.
  FlightSchoolManager& school() { return *live<FlightSchoolManager>(world()); }
  // Opens a lesson from the grid and closes its instruction panel.
  void fly(int lesson) {
    // The lesson must be open in the grid: the store's counter has to be at least lesson - 1, or
    // this click fails.
    ASSERT_TRUE(click("/Canvas/Lessons/" + std::to_string(lesson)));
    ASSERT_TRUE(live<FlightSchoolManager>(world()));
    ASSERT_TRUE(click("/Canvas/Instruction Panel/Play"));
  }

  std::unique_ptr<Program> program;
};

TEST_F(SchoolScenes, TheGridOpensTheLessonsUpToTheCounterAndABriefingForTheChosenOne) {
  start(2);
  for (int n = 1; n <= 20; ++n) {
    // A counter of 2 means two lessons done, so 1 to 3 are open: the finished ones and the next.
    // The lock picture must agree with the button.
    EXPECT_EQ(button("/Canvas/Lessons/" + std::to_string(n))->clickable(), n <= 3) << n;
    EXPECT_EQ(on("/Canvas/Lessons/" + std::to_string(n) + "/Lock"), n > 3) << n;
  }
  EXPECT_FALSE(click("/Canvas/Lessons/4"));
  EXPECT_EQ(world().scenes().currentName(), "FlightSchoolGrid");
  EXPECT_EQ(world().findPath("/Canvas/Coin Bar/Coins")->component<Text>()->text, "40");

  ASSERT_TRUE(click("/Canvas/Lessons/3"));
  EXPECT_EQ(world().scenes().currentName(), "FlightSchool");
  for (int n = 1; n <= 20; ++n)
    EXPECT_EQ(on("/Canvas/Instruction Panel/Lesson " + std::to_string(n)), n == 3) << n;
  EXPECT_TRUE(on("/Lessons/Lesson 3"));
  EXPECT_FALSE(on("/Canvas/Flight Controls"));
  ASSERT_TRUE(click("/Canvas/Instruction Panel/Play"));
  EXPECT_FALSE(on("/Canvas/Instruction Panel"));
  EXPECT_TRUE(on("/Canvas/Flight Controls"));
  EXPECT_TRUE(on("/Canvas/Info"));
  for (int n = 1; n <= 20; ++n)
    EXPECT_EQ(on("/Canvas/Info/Lesson " + std::to_string(n)), n == 3) << "the goal of lesson " << n;
  // Together with the 0.1 s the Play click ran, this is 5.6 s into the lesson, just past the
  // hint's 5 s.
  run(5.5);
  EXPECT_FALSE(on("/Canvas/Info")) << "the hint goes 5 s after the lesson began";
}

TEST_F(SchoolScenes, PauseQuitNoResumeAndATimeOutFailThenTryAgain) {
  start(20);
  // An ASSERT inside fly returns from fly alone; the wrapper makes the test stop there too.
  ASSERT_NO_FATAL_FAILURE(fly(6));
  ASSERT_TRUE(click("/Canvas/Flight Controls/Pause"));
  EXPECT_TRUE(on("/Canvas/Pause Panel"));
  ASSERT_TRUE(click("/Canvas/Pause Panel/Quit"));
  EXPECT_TRUE(on("/Canvas/Quit Panel"));
  ASSERT_TRUE(click("/Canvas/Quit Panel/Card/No"));
  EXPECT_FALSE(on("/Canvas/Quit Panel"));
  EXPECT_TRUE(on("/Canvas/Pause Panel")) << "No goes back to the pause panel";
  EXPECT_DOUBLE_EQ(world().time().timeScale(), 0.0) << "and the lesson stays paused behind it";
  EXPECT_FLOAT_EQ(world().audio().masterVolume(), 0.0f);
  ASSERT_TRUE(click("/Canvas/Pause Panel/Resume"));
  EXPECT_DOUBLE_EQ(world().time().timeScale(), 1.0);
  EXPECT_TRUE(on("/Canvas/Flight Controls"));

  // Ends the time at once instead of waiting it out. The clock must show 00:00 even though most of
  // the lesson's time was left.
  school().ontimerstop();
  run(0.1);
  EXPECT_TRUE(on("/Canvas/Fail Panel"));
  EXPECT_EQ(world().findPath("/Canvas/Clock/Time")->component<Text>()->text, "00:00");
  ASSERT_TRUE(click("/Canvas/Fail Panel/Restart"));
  // The chosen number outlives the reload, which is how the restarted scene knows which lesson to
  // set up.
  EXPECT_EQ(SelectedLesson::of(world()).number, 6);
  EXPECT_TRUE(on("/Canvas/Instruction Panel")) << "the lesson starts over";
  EXPECT_FALSE(on("/Canvas/Fail Panel"));
}

TEST_F(SchoolScenes, TheArrowsSteerWhileFlyingAndThePauseKeyPausesAndBackResumes) {
  start(20);
  fly(2);
  EXPECT_FALSE(DeviceInput::menusHaveTheKeys(world())) << "flying: the arrows steer";
  EXPECT_TRUE(DeviceInput::pressPause(world()));
  run(0.1);
  EXPECT_TRUE(on("/Canvas/Pause Panel"));
  EXPECT_DOUBLE_EQ(world().time().timeScale(), 0.0);
  // The same question as before the pause gets the opposite answer, now that a panel is open over
  // the flight.
  EXPECT_TRUE(DeviceInput::menusHaveTheKeys(world()));
  UiFocus focus;
  EXPECT_TRUE(focus.back(world(), {1280, 720}));  // Resume
  run(0.1);
  EXPECT_FALSE(on("/Canvas/Pause Panel"));
  EXPECT_DOUBLE_EQ(world().time().timeScale(), 1.0);
}

TEST_F(SchoolScenes, CompletingOpensTheNextLessonAndNextStartsIt) {
  start(2);
  ASSERT_NO_FATAL_FAILURE(fly(3));
  school().completeLesson();
  run(0.2);
  EXPECT_TRUE(on("/Canvas/Complete Panel"));
  // Lesson 3 was the next one at a counter of 2, so finishing it stores 3, and that opens lesson
  // 4.
  EXPECT_EQ(world().store().readInt("Unlocked"), 3);
  ASSERT_TRUE(click("/Canvas/Complete Panel/Next"));
  EXPECT_EQ(SelectedLesson::of(world()).number, 4);
  EXPECT_TRUE(on("/Lessons/Lesson 4"));
  EXPECT_TRUE(on("/Canvas/Instruction Panel/Lesson 4"));
}

TEST_F(SchoolScenes, TheMainMenuLeadsToTheGridAndTheGridBackToIt) {
  start(1, "Mainmenu");
  ASSERT_TRUE(click("/Canvas/Home/Flight School"));
  EXPECT_EQ(world().scenes().currentName(), "FlightSchoolGrid");
  ASSERT_TRUE(click("/Canvas/Back"));
  EXPECT_EQ(world().scenes().currentName(), "Mainmenu");
}

TEST_F(SchoolScenes, AfterTheLastLessonNextReturnsToTheGrid) {
  start(20);
  ASSERT_NO_FATAL_FAILURE(fly(20));
  school().completeLesson();
  run(0.1);
  ASSERT_TRUE(click("/Canvas/Complete Panel/Next"));
  // There is no lesson 21, so the same Next button leads to the grid, whose Back must still reach
  // the main menu.
  EXPECT_EQ(world().scenes().currentName(), "FlightSchoolGrid");
  ASSERT_TRUE(click("/Canvas/Back"));
  EXPECT_EQ(world().scenes().currentName(), "Mainmenu");
}

}  // namespace
}  // namespace aloft
