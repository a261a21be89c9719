// The lesson manager and the lesson layouts: the lesson table, the clock and its text, the one
// ending of a lesson, the unlock counter, the panels' buttons and the way out of the lessons.

#include <gtest/gtest.h>

#include "flightschool/school_world.h"
#include "flightschool/selected_lesson.h"
#include "platform/render/render_settings.h"
#include "progress/player_sound.h"

namespace aloft::test {
namespace {

// Each case builds a SchoolWorld for one lesson, calls the manager's methods directly in place of
// button clicks and timers, and reads the outcome from panels, clock text, store, time scale,
// volume and current scene. A lesson runs from briefing through onPlayFromInstruction to a single
// ending, and the cases check that whichever ending comes first shuts out the other. Scene changes
// asked for by a button method are looked at after one more frame, while the store, the volume and
// the quit request are read at once. The "Unlocked" counter in the store ties lessons together, so
// cases that depend on it write it before they complete anything.
TEST(LessonTable, EachLessonItsSetUpItsTimeAndItsGroupAlone) {
  // Set-up and seconds of lessons 1 to 20, as the school's syllabus fixes them.
  const std::pair<int, int> syllabus[20] = {{1, 130}, {1, 130}, {1, 180}, {1, 180}, {1, 280},
                                            {1, 230}, {1, 200}, {2, 200}, {2, 180}, {2, 250},
                                            {1, 180}, {2, 210}, {1, 210}, {1, 210}, {1, 210},
                                            {1, 210}, {1, 210}, {1, 210}, {1, 210}, {1, 210}};
  // Lessons count from 1 but the syllabus and lessonGroups from 0, so lesson 8 reads entry 7:
  // set-up 2 and 200 seconds.
  for (int n = 1; n <= 20; ++n) {
    SchoolWorld school(n);
    const auto [setup, seconds] = syllabus[n - 1];
    FlightSchoolManager& gm = *school.gm;
    EXPECT_EQ(SchoolWorld::on(gm.planeone), setup == 1) << "lesson " << n;
    EXPECT_EQ(SchoolWorld::on(gm.cameraOne), setup == 1) << "lesson " << n;
    EXPECT_EQ(SchoolWorld::on(gm.planetwo), setup == 2) << "lesson " << n;
    EXPECT_EQ(SchoolWorld::on(gm.cameraTwo), setup == 2) << "lesson " << n;
    EXPECT_NEAR(gm.secondsLeft, seconds, 1e-3)
        << "lesson " << n << ": nothing spent on the briefing";
    // All twenty groups are looked at, not just the chosen one, so a group left on from another
    // lesson fails the case too.
    for (int i = 0; i < 20; ++i)
      EXPECT_EQ(SchoolWorld::on(gm.lessonGroups[i]), i == n - 1)
          << "lesson " << n << ", group " << i + 1;
    EXPECT_TRUE(SchoolWorld::on(gm.instructionPanel));
    EXPECT_FALSE(SchoolWorld::on(gm.levelfailpanel));
  }
}

TEST(LessonClock, MinutesAndSecondsAndNeverBelowZero) {
  SchoolWorld school(1);
  // The whole minutes and the remainder are each padded to two digits: 615 is 10 * 60 + 15, so
  // "10:15". C++ division keeps the sign, so -75 would split into -1 and -15 if it were not held
  // at zero first.
  const std::pair<int, const char*> cases[] = {
      {65, "01:05"},  {75, "01:15"},  {615, "10:15"}, {130, "02:10"}, {9, "00:09"},  {0, "00:00"},
      {599, "09:59"}, {600, "10:00"}, {200, "03:20"}, {-1, "00:00"},  {-75, "00:00"}};
  for (const auto& [seconds, shown] : cases) {
    EXPECT_EQ(school.gm->GetTimeString(seconds), shown) << seconds;
    // GetTimeString also leaves its result in timeString, so the returned and the stored text must
    // agree after each call.
    EXPECT_EQ(school.gm->timeString, shown) << seconds;
  }
}

TEST(LessonClock, RunsOnceThePlayerCanFlyAndFailsOnceWhenItRunsOut) {
  SchoolWorld school(1);
  // The flight screen's hints and the first lesson's own throttle hint.
  SceneObject* hints = school.gm->throttleHandleUpHint->parent();
  SceneObject* throttleHint = school.gm->throttleSpeedUpHint.get();
  school.run(20.0);
  EXPECT_EQ(school.gm->timermaintext->text, "02:10") << "reading the briefing costs nothing";
  EXPECT_FALSE(hints->activeInHierarchy()) << "no hint shows through the briefing";
  EXPECT_FALSE(throttleHint->activeInHierarchy()) << "the throttle hint shows under the briefing";
  // This call starts the clock. Half a second later 129.5 s are left, and the text drops the
  // fraction: 02:09, not 02:10.
  school.gm->onPlayFromInstruction();
  school.run(0.5);
  EXPECT_EQ(school.gm->timermaintext->text, "02:09");
  EXPECT_TRUE(hints->activeInHierarchy());
  EXPECT_TRUE(throttleHint->activeInHierarchy());
  // Cuts the wait short by setting the remaining time. The 0.6 s that follow go past zero, so the
  // fail must come and the text must still read 00:00.
  school.gm->secondsLeft = 0.5f;
  school.run(0.6);
  EXPECT_TRUE(SchoolWorld::on(school.gm->levelfailpanel));
  EXPECT_FALSE(SchoolWorld::on(school.gm->flightControls));
  EXPECT_TRUE(school.gm->timeOutReported);
  EXPECT_EQ(school.gm->timermaintext->text, "00:00");
  EXPECT_DOUBLE_EQ(school.world.time().timeScale(), 0.0);
  EXPECT_FLOAT_EQ(school.world.audio().masterVolume(), 0.0f);
}

TEST(LessonEntry, ANumberOutsideTheLessonsReturnsToTheGridWithOneLine) {
  // Entering the scene directly leaves the number at 0: (0 - 1) modulo 3 is -1 in C++, an index
  // before the first environment.
  for (int n : {0, -4, 21}) {
    // The number is refused while the world is being set up: the log line and the grid scene are
    // there before the test runs a frame. 0 and 21 are the nearest numbers on either side of the
    // valid range.
    SchoolWorld school(n);
    EXPECT_EQ(school.logged("Flight-school lesson " + std::to_string(n) +
                            " is not one of the lessons 1 to 20; back to the lesson grid"),
              1u);
    EXPECT_EQ(school.world.scenes().currentName(), "FlightSchoolGrid") << n;
  }
}

TEST(LessonEntry, EnvironmentsCycleWithTheirSkiesAndAnEmptyListIsNoFault) {
  for (int n : {1, 5, 9, 20}) {
    SchoolWorld school(n);
    // Three environments repeat in order: lesson 1 gives 0, 5 gives 1, 9 gives 2 and 20 gives 19 %
    // 3 = 1.
    const int k = (n - 1) % 3;
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(school.gm->environments[i]->activeSelf(), i == k) << "lesson " << n;
    EXPECT_EQ(renderSettings(school.world).sky(), school.gm->skyboxes[k]) << "lesson " << n;
  }
  // Numbers below 1 wrap round to the end of the list rather than before its start.
  SchoolWorld wrap(1);
  // Level 0 steps back from the first environment to the last, index 2; -1 gives index 1; -5 is -6
  // from the start, two full rounds, so index 0.
  for (const auto& [level, k] : {std::pair{0, 2}, std::pair{-1, 1}, std::pair{-5, 0}}) {
    // Called directly because a lesson number below 1 never gets this far on entry. One world
    // serves all three levels, so each call must also switch off the environment the last one
    // chose.
    wrap.gm->ActivateEnvironment(level);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(wrap.gm->environments[i]->activeSelf(), i == k) << "level " << level;
  }

  // No environments and three skies: there is nothing to take a remainder by, yet the briefing
  // must still come up.
  SchoolWorld bare(7, 0, 3);
  EXPECT_EQ(bare.logged("The number of environments does not match the number of skyboxes."), 1u);
  EXPECT_TRUE(SchoolWorld::on(bare.gm->instructionPanel));

  // Lesson 3 picks index 2, which exists among three environments but not among two skies, so both
  // messages are due, once each.
  SchoolWorld fewSkies(3, 3, 2);
  EXPECT_EQ(fewSkies.logged("No skybox assigned for environment index: 2"), 1u);
  EXPECT_EQ(fewSkies.logged("The number of environments does not match the number of skyboxes."),
            1u);
}

// The counter holds how many lessons are done in order, so lesson n is the next one exactly when
// the counter stands at n - 1.
struct Completion {
  int lesson;
  int unlockedBefore;
  int unlockedAfter;
};

TEST(LessonEnd, CompletingRaisesTheCounterOnlyForTheNextLesson) {
  // Lesson 3 at 2 and lesson 1 at 0 are next, so the counter moves up by one. Lesson 1 at 2 is a
  // replay and must not lower it; lesson 5 at 2 is ahead of its turn and must not jump it to 5.
  const Completion cases[] = {{3, 2, 3}, {1, 2, 2}, {1, 0, 1}, {5, 2, 2}, {20, 19, 20}};
  for (const Completion& c : cases) {
    SchoolWorld school(c.lesson);
    school.store().writeInt("Unlocked", c.unlockedBefore);
    school.gm->onPlayFromInstruction();
    school.gm->completeLesson();
    EXPECT_EQ(school.store().readInt("Unlocked"), c.unlockedAfter) << "lesson " << c.lesson;
    EXPECT_TRUE(SchoolWorld::on(school.gm->levelcompletepanel));
    EXPECT_FALSE(SchoolWorld::on(school.gm->flightControls));
    EXPECT_DOUBLE_EQ(school.world.time().timeScale(), 0.0);
  }
}

TEST(LessonEnd, ALessonEndsOnceFailAfterCompleteAndCompleteAfterFailAreIgnored) {
  SchoolWorld done(2);
  done.store().writeInt("Unlocked", 1);
  done.gm->completeLesson();
  done.gm->onlevelfail();
  EXPECT_FALSE(SchoolWorld::on(done.gm->levelfailpanel)) << "a hazard after the finish";
  EXPECT_TRUE(SchoolWorld::on(done.gm->levelcompletepanel));
  done.gm->completeLesson();
  EXPECT_EQ(done.store().readInt("Unlocked"), 2);

  SchoolWorld failed(2);
  failed.store().writeInt("Unlocked", 1);
  failed.gm->onlevelfail();
  failed.gm->completeLesson();
  // Both ways into completion are tried after the fail, since each has to respect the ending
  // already reached.
  failed.gm->onlevelcomplete();
  EXPECT_FALSE(SchoolWorld::on(failed.gm->levelcompletepanel));
  EXPECT_EQ(failed.store().readInt("Unlocked"), 1) << "a failed lesson opens nothing";
}

TEST(LessonEnd, NextAndSkipGoOnToTheFollowingLessonAndFromTheLastBackToTheGrid) {
  // From the last two lessons: 19 goes on to 20, and past 20 there is no lesson 21 to fail at once.
  const struct {
    int from;
    const char* scene;
  } cases[] = {{3, "FlightSchool"}, {19, "FlightSchool"}, {20, "FlightSchoolGrid"}};
  for (void (FlightSchoolManager::*go)() :
       {&FlightSchoolManager::onnextlevel, &FlightSchoolManager::SkipLevelAdShowed}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << "from lesson " << c.from);
      SchoolWorld school(c.from);
      // From lesson 3 the scene has the same name before and after, so only the count of loads
      // proves that a load took place.
      const auto loads = school.world.scenes().loadsCompleted();
      (school.gm->*go)();
      school.world.runFrame(SchoolWorld::kDt);
      // The number moves on even from the last lesson: it becomes 21, and it is the scene that
      // differs.
      EXPECT_EQ(SelectedLesson::of(school.world).number, c.from + 1);
      EXPECT_EQ(school.world.scenes().currentName(), c.scene);
      EXPECT_EQ(school.world.scenes().loadsCompleted(), loads + 1) << "straight there, in one load";
      EXPECT_DOUBLE_EQ(school.world.time().timeScale(), 1.0);
    }
  }
}

TEST(LessonPanels, QuitShowsItsPanelAndNoAndRestartsBringThePlayersSoundBack) {
  for (bool muted : {false, true}) {
    const float volume = muted ? 0.0f : 1.0f;
    SchoolWorld school(4);
    school.store().writeString("Sound", muted ? "muted" : "enabled");
    school.gm->onPlayFromInstruction();
    school.gm->onquit();
    EXPECT_TRUE(SchoolWorld::on(school.gm->quitpanel)) << "the question is shown, not hidden";
    EXPECT_DOUBLE_EQ(school.world.time().timeScale(), 0.0);
    // 0.5 is neither the muted nor the full volume, so the check after onno passes only if onno
    // sets the volume itself.
    school.world.audio().setMasterVolume(0.5f);
    school.gm->onno();
    EXPECT_FALSE(SchoolWorld::on(school.gm->quitpanel));
    EXPECT_DOUBLE_EQ(school.world.time().timeScale(), 1.0);
    EXPECT_FLOAT_EQ(school.world.audio().masterVolume(), volume) << "muted " << muted;

    school.gm->OnPauseAfterAd();
    EXPECT_FLOAT_EQ(school.world.audio().masterVolume(), 0.0f);
    school.gm->onresume();
    EXPECT_FLOAT_EQ(school.world.audio().masterVolume(), volume);

    for (void (FlightSchoolManager::*restart)() :
         {&FlightSchoolManager::onrestartlvlfail, &FlightSchoolManager::onRestartpausepanel}) {
      // The fail silences the game, so each restart has to bring the volume back, and does so
      // before the reload's frame runs.
      school.gm->onlevelfail();
      const auto loads = school.world.scenes().loadsCompleted();
      (school.gm->*restart)();
      EXPECT_FLOAT_EQ(school.world.audio().masterVolume(), volume) << "muted " << muted;
      school.world.runFrame(SchoolWorld::kDt);
      EXPECT_EQ(school.world.scenes().loadsCompleted(), loads + 1) << "restart reloads";
      // Each pass ends the lesson and reloads the scene, so the lesson is built anew before the
      // other restart method is tried.
      school.build(3, 3);
    }
  }
}

TEST(LessonPanels, BackMenuAndYesLeaveTheLessons) {
  SchoolWorld back(6);
  back.gm->onBackFromInstruction();
  back.world.runFrame(SchoolWorld::kDt);
  EXPECT_EQ(back.world.scenes().currentName(), "FlightSchoolGrid");

  SchoolWorld menu(6);
  // The fail stops time first; without a reset on the way out the main menu would open with its
  // time standing still.
  menu.gm->onlevelfail();
  menu.gm->onmainmenu();
  menu.world.runFrame(SchoolWorld::kDt);
  EXPECT_EQ(menu.world.scenes().currentName(), "Mainmenu");
  EXPECT_DOUBLE_EQ(menu.world.time().timeScale(), 1.0);

  SchoolWorld quit(6);
  quit.gm->onyes();
  EXPECT_TRUE(quit.world.quitRequested());
}

TEST(LessonPanels, DoubledRewardGrantsTheLessonsCoinsOnceAndOnlyAfterCompletion) {
  // Adding the balance read at the start would double the player's whole wealth.
  SchoolWorld school(8, 3, 3, 1000);
  // The world began with 1000 coins, so the lesson earned 75. The reward adds those 75 again for
  // 1150, where adding the starting balance would give 2075.
  school.store().writeInt("CoinCount", 1075);  // three waypoints flown
  // A call made too early must neither pay nor use up the one grant that is due after completion.
  school.gm->DoubleRewardWin();
  EXPECT_EQ(school.store().readInt("CoinCount"), 1075) << "nothing before the lesson is done";
  school.gm->completeLesson();
  school.gm->DoubleRewardWin();
  school.gm->DoubleRewardWin();
  EXPECT_EQ(school.store().readInt("CoinCount"), 1150);
}

TEST(LessonLayout, TheThrottleScrollbarIsHeldAtZeroBehindTheFailPanel) {
  SchoolWorld school(2);
  school.scrollbar->setValue(0.7f);
  school.run(0.1);
  EXPECT_FLOAT_EQ(school.scrollbar->value(), 0.7f) << "free while flying";
  school.gm->onlevelfail();
  school.world.time().setTimeScale(0.0);
  school.world.runFrame(SchoolWorld::kDt);
  EXPECT_FLOAT_EQ(school.scrollbar->value(), 0.0f);
  EXPECT_FALSE(school.scroll->enabled());
  // A value written after the fail must be pulled back by the next frame, so zero is enforced
  // again and again, even with time stopped and the scroll component disabled.
  school.scrollbar->setValue(0.4f);
  school.world.runFrame(SchoolWorld::kDt);
  EXPECT_FLOAT_EQ(school.scrollbar->value(), 0.0f);
}

}  // namespace
}  // namespace aloft::test
