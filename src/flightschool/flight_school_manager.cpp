/*
 * The state of a lesson lies mostly in which panels are active, together with the world's game
 * speed and master volume. Initialisation checks the lesson number and opens the briefing; the
 * Play handler shows the flight controls, and their being active is what lets the frame step count
 * down. The lesson ends through onlevelfail or completeLesson, which both stop the game. Handlers
 * that resume flight or change the scene therefore have to set the game speed back to normal.
 */
#include "flightschool/flight_school_manager.h"

#include <cmath>
#include <string_view>

#include "flightschool/flight_school_scenes.h"
#include "flightschool/selected_lesson.h"
#include "platform/audio/audio.h"
#include "platform/core/game_speed.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/render/render_settings.h"
#include "platform/store/store.h"
#include "progress/counters.h"
#include "progress/keys.h"
#include "progress/player_sound.h"

namespace aloft {

namespace {

// The scene fields of the lesson groups, lesson 1 first, spelt as the scene files have them.
constexpr std::array<std::string_view, flight_school::kLessons> kLessonGroupFields = {
    "leveloneobjects",       "leveltwoobjects",         "levelthreeobjects",
    "levelfourobjects",      "levelfiveobjects",        "levelssixobjects",
    "levelssevenobjects",    "levelseightobjects",      "levelsnineobjects",
    "levelstenobjects",      "levelselevenobjects",     "levelstwelveobjects",
    "levelsthirteenobjects", "levelsfourteenobjects",   "levelsfifteenobjects",
    "levelssixteenobjects",  "levelsseventeenobjects",  "levelseightteenobjects",
    "levelsnineteenobjects", "levelstwentyteenobjects",
};

// Lessons count from 1, so 0 and kLessons + 1 both fail.
bool isLesson(int n) {
  return n >= 1 && n <= flight_school::kLessons;
}

}  // namespace

// The strings are the names that scene data and operations are bound by, and several differ from
// their members, such as "timermain" for secondsLeft. Renaming a member is harmless here, but
// changing a string cuts off whatever refers to it.
void FlightSchoolManager::describe(TypeBuilder<FlightSchoolManager>& type) {
  type.field("skyboxes", &FlightSchoolManager::skyboxes);
  type.field("ControlFreek", &FlightSchoolManager::flightControls).required();
  type.field("InfoText", &FlightSchoolManager::InfoText).required();
  type.field("environments", &FlightSchoolManager::environments);
  type.field("timermain", &FlightSchoolManager::secondsLeft);
  type.field("timermaintext", &FlightSchoolManager::timermaintext).required();
  // Slot i belongs to lesson i + 1: "leveloneobjects" fills lessonGroups[0].
  for (std::size_t i = 0; i < kLessonGroupFields.size(); ++i)
    type.field(std::string(kLessonGroupFields[i]), &FlightSchoolManager::lessonGroups, i)
        .required();
  type.field("Startpanelinstrctn", &FlightSchoolManager::instructionPanel).required();
  type.field("levelfailpanel", &FlightSchoolManager::levelfailpanel).required();
  type.field("levelcompletepanel", &FlightSchoolManager::levelcompletepanel).required();
  type.field("pausepanel", &FlightSchoolManager::pausepanel).required();
  type.field("quitpanel", &FlightSchoolManager::quitpanel).required();
  type.field("trotlespeedupimg", &FlightSchoolManager::throttleSpeedUpHint);
  type.field("trottlehandupsimg", &FlightSchoolManager::throttleHandleUpHint);
  type.field("tiltbackimgtxt", &FlightSchoolManager::tiltbackimgtxt);
  type.field("speedslowimgtxt", &FlightSchoolManager::speedslowimgtxt);
  type.field("hitwaypointstxt", &FlightSchoolManager::hitwaypointstxt);
  type.field("lowalitude", &FlightSchoolManager::lowAltitudeHint);
  type.field("airportnew", &FlightSchoolManager::airportnew);
  type.field("planeone", &FlightSchoolManager::planeone).required();
  type.field("planetwo", &FlightSchoolManager::planetwo).required();
  type.field("camraone", &FlightSchoolManager::cameraOne).required();
  type.field("camratwo", &FlightSchoolManager::cameraTwo).required();
  type.operation("playbtninstrct", &FlightSchoolManager::onPlayFromInstruction);
  type.operation("onbackbtninxtrct", &FlightSchoolManager::onBackFromInstruction);
  type.operation("onlevelfail", &FlightSchoolManager::onlevelfail);
  type.operation("onRestart", &FlightSchoolManager::onRestart);
  type.operation("onrestartlvlfail", &FlightSchoolManager::onrestartlvlfail);
  type.operation("onRestartpausepanel", &FlightSchoolManager::onRestartpausepanel);
  type.operation("onmainmenu", &FlightSchoolManager::onmainmenu);
  type.operation("onnextlevel", &FlightSchoolManager::onnextlevel);
  type.operation("onpause", &FlightSchoolManager::onpause);
  type.operation("OnPouseAFTERaDS", &FlightSchoolManager::OnPauseAfterAd);
  type.operation("onresume", &FlightSchoolManager::onresume);
  type.operation("onquit", &FlightSchoolManager::onquit);
  type.operation("onyes", &FlightSchoolManager::onyes);
  type.operation("onno", &FlightSchoolManager::onno);
  type.operation("onlevelcomplete", &FlightSchoolManager::onlevelcomplete);
  type.operation("ontimerstop", &FlightSchoolManager::ontimerstop);
  type.operation("SkipLevel", &FlightSchoolManager::SkipLevel);
  type.operation("SkipLevelAdShowed", &FlightSchoolManager::SkipLevelAdShowed);
  type.operation("DoubleRewardAds", &FlightSchoolManager::DoubleRewardAds);
  type.operation("DoubleRewardWin", &FlightSchoolManager::DoubleRewardWin);
}

void FlightSchoolManager::created() {
  LiveBehaviours::of(world()).publish(*this);
}

void FlightSchoolManager::destroyed() {
  LiveBehaviours::of(world()).withdraw(*this);
}

void FlightSchoolManager::initialise() {
  const int n = SelectedLesson::of(world()).number;
  // The balance before this lesson pays anything; DoubleRewardWin measures the earnings against
  // it.
  glass = world().store().readInt(keys::kCoinCount);
  lessonChosen_ = isLesson(n);
  if (!lessonChosen_) {
    // Entered without a lesson from the grid (directly, or from outside the game).
    world().log().writef(
        "Flight-school lesson {} is not one of the lessons 1 to {}; back to the "
        "lesson grid",
        n, flight_school::kLessons);
    // lessonChosen_ is false on this path, so frame does nothing should it still run before the
    // grid replaces this scene.
    world().scenes().load(flight_school::kGridScene);
    return;
  }
  startRoutine(TextOf());
  setActive(levelfailpanel, false);
  ActivateEnvironment(n);
  setActive(instructionPanel, true);
  hideHintsBehind(true);
  // Speed and volume belong to the world, not to this object, so a lesson sets both at its start
  // whatever the last screen left.
  GameSpeed::of(world()).normal();
  restorePlayerVolume(world());
  if (environments.size() != skyboxes.size())
    world().log().write("The number of environments does not match the number of skyboxes.");
}

Routine FlightSchoolManager::TextOf() {
  co_await waitSeconds(5.0);
  setActive(InfoText, false);
}

void FlightSchoolManager::ActivateEnvironment(int level) {
  for (const Ref<SceneObject>& environment : environments)
    setActive(environment, false);
  // Also keeps the remainder below from dividing by zero.
  if (environments.empty()) return;
  const int count = static_cast<int>(environments.size());
  // Environments repeat when there are fewer than lessons: with 3 of them, lessons 1 and 4 give
  // index 0 and lesson 5 gives 1. Adding count handles numbers below 1, because a C++ remainder
  // keeps the sign of the dividend: level 0 gives -1, then 2.
  const int k = ((level - 1) % count + count) % count;
  setActive(environments[k], true);
  if (k < static_cast<int>(skyboxes.size())) {
    renderSettings(world()).setSky(skyboxes[k]);
  } else {
    world().log().writef("No skybox assigned for environment index: {}", k);
  }
}

void FlightSchoolManager::frame() {
  if (!lessonChosen_) return;
  const bool briefing = instructionPanel && instructionPanel->activeInHierarchy();
  hideHintsBehind(briefing);
  // The lesson's clock runs while the player can fly: not while the briefing is read.
  const bool flying = flightControls && flightControls->activeInHierarchy();
  if (flying) secondsLeft -= static_cast<float>(world().time().deltaTime());
  // Whole seconds only: 59.9 reads 00:59, and the final fraction of a second reads 00:00 while the
  // lesson still runs.
  const std::string shown = GetTimeString(static_cast<int>(std::trunc(secondsLeft)));
  if (Text* text = timermaintext.get()) text->text = shown;
  // The flag makes the time-out fire once, since secondsLeft stays at zero afterwards. The test
  // does not depend on `flying`, so secondsLeft must be positive before the first frame or the
  // lesson fails during the briefing.
  if (secondsLeft <= 0.0f && !timeOutReported) {
    onlevelfail();
    secondsLeft = 0.0f;
    timeOutReported = true;
  }
}

// The guidance hints wait behind the briefing: none shows through it or under its button. They
// live in two groups: the flight screen's own and the first lesson's.
void FlightSchoolManager::hideHintsBehind(bool briefing) {
  // The parent group is switched rather than the hint, so the on or off state that the triggers
  // gave each hint survives the briefing.
  for (const Ref<SceneObject>* member : {&throttleHandleUpHint, &throttleSpeedUpHint}) {
    SceneObject* hint = member->get();
    SceneObject* hints = hint ? hint->parent() : nullptr;
    // Equality means the group is in the wrong state, so setActive is called only on a change.
    if (hints && hints->activeSelf() == briefing) hints->setActive(!briefing);
  }
}

std::string FlightSchoolManager::GetTimeString(int timeTkn) {
  // A long last frame takes the time below zero; it reads 00:00, not "00:-1".
  const int t = timeTkn < 0 ? 0 : timeTkn;
  const int m = t / 60;
  const int s = t % 60;
  const std::string separator = s <= 9 ? ":0" : ":";
  // Below 600 s the minutes have one digit and need the leading zero: 75 gives "01:15", 605 gives
  // "10:05".
  timeString = (t < 600 ? "0" : "") + std::to_string(m) + separator + std::to_string(s);
  return timeString;
}

bool FlightSchoolManager::lessonOver() const {
  // A panel that is active itself but lies under an inactive parent does not count as showing.
  return (levelfailpanel && levelfailpanel->activeInHierarchy()) ||
         (levelcompletepanel && levelcompletepanel->activeInHierarchy());
}

void FlightSchoolManager::onlevelfail() {
  // This also stops a time-out from failing a lesson that has just been completed.
  if (lessonOver()) return;
  setActive(flightControls, false);
  setActive(levelfailpanel, true);
  GameSpeed::of(world()).stop();
  world().audio().setMasterVolume(0.0f);
}

void FlightSchoolManager::onlevelcomplete() {
  if (levelfailpanel && levelfailpanel->activeInHierarchy()) return;
  setActive(flightControls, false);
  Store& store = world().store();
  // Only the lesson right after the unlocked count raises it: with 4 stored, completing lesson 5
  // stores 5. Replaying lesson 3, or lesson 5 again, no longer matches and changes nothing.
  if (SelectedLesson::of(world()).number == store.readInt(keys::kUnlocked, 0) + 1)
    addToCounter(store, keys::kUnlocked, 1);
}

void FlightSchoolManager::completeLesson() {
  if (lessonOver()) return;
  onlevelcomplete();
  // From here on lessonOver is true, so a second completion volume or a late fail does nothing.
  setActive(levelcompletepanel, true);
  GameSpeed::of(world()).stop();
}

void FlightSchoolManager::onPlayFromInstruction() {
  setActive(InfoText, true);
  setActive(instructionPanel, false);
  // frame would do this on its next run; the call here brings the hint groups back at once.
  hideHintsBehind(false);
  // This starts the lesson clock, which runs only while the controls are active.
  setActive(flightControls, true);
  if (AudioSource* sound = airportnew.get()) sound->Play();
  GameSpeed::of(world()).normal();
}

void FlightSchoolManager::onBackFromInstruction() {
  world().scenes().load(flight_school::kGridScene);
  GameSpeed::of(world()).normal();
}

void FlightSchoolManager::onRestart() {
  setActive(flightControls, true);
  setActive(levelfailpanel, false);
  // SelectedLesson is left untouched, so the reloaded scene starts the same lesson.
  world().scenes().reload();
  restorePlayerVolume(world());
  GameSpeed::of(world()).normal();
}

void FlightSchoolManager::onrestartlvlfail() {
  onRestart();
}

void FlightSchoolManager::onRestartpausepanel() {
  onRestart();
}

void FlightSchoolManager::onmainmenu() {
  world().scenes().load(flight_school::kMainMenuScene);
  GameSpeed::of(world()).normal();
}

void FlightSchoolManager::startLesson(int lesson) {
  // After lesson 20 the next number is 21, which is no lesson, so the grid opens.
  if (isLesson(lesson)) {
    world().scenes().reload();
  } else {
    world().scenes().load(flight_school::kGridScene);
  }
  // Stored after the scene call, which relies on the new scene initialising later: its initialise
  // reads this number.
  SelectedLesson::of(world()).number = lesson;
}

void FlightSchoolManager::onnextlevel() {
  startLesson(SelectedLesson::of(world()).number + 1);
  GameSpeed::of(world()).normal();
}

void FlightSchoolManager::SkipLevelAdShowed() {
  GameSpeed::of(world()).normal();
  // Skipping bypasses onlevelcomplete, so the unlock counter stays as it is.
  startLesson(SelectedLesson::of(world()).number + 1);
}

// onresume reverses these steps except for InfoText, which stays hidden.
void FlightSchoolManager::OnPauseAfterAd() {
  setActive(InfoText, false);
  setActive(flightControls, false);
  setActive(pausepanel, true);
  GameSpeed::of(world()).stop();
  world().audio().setMasterVolume(0.0f);
}

void FlightSchoolManager::onresume() {
  setActive(flightControls, true);
  setActive(pausepanel, false);
  GameSpeed::of(world()).normal();
  restorePlayerVolume(world());
}

void FlightSchoolManager::onquit() {
  setActive(quitpanel, true);
  GameSpeed::of(world()).stop();
}

void FlightSchoolManager::onyes() {
  world().quit();
}

void FlightSchoolManager::onno() {
  setActive(quitpanel, false);
  // Asked from the pause panel, "No" goes back to it: the lesson stays paused and silent.
  if (pausepanel && pausepanel->activeInHierarchy()) return;
  GameSpeed::of(world()).normal();
  restorePlayerVolume(world());
}

void FlightSchoolManager::ontimerstop() {
  // The fail comes from the next frame, which finds the time at zero and calls onlevelfail,
  // provided no time-out was reported before.
  secondsLeft = 0.0f;
}

void FlightSchoolManager::DoubleRewardWin() {
  // Pays at most once per manager, and only while the complete panel shows.
  if (doubled_ || !levelcompletepanel || !levelcompletepanel->activeInHierarchy()) return;
  doubled_ = true;
  Store& store = world().store();
  // Earnings are the growth of the balance since initialise: 120 then and 170 now adds another 50,
  // making 220. The subtraction is done in 64 bits so it cannot overflow, and a balance that fell
  // or stayed level pays nothing.
  const std::int64_t earned = static_cast<std::int64_t>(store.readInt(keys::kCoinCount)) - glass;
  if (earned > 0) addToCounter(store, keys::kCoinCount, earned);
}

}  // namespace aloft
