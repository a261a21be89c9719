/*
 * Runs one lesson, chosen by the static LvlManager::LevelSelected, which outlives a scene reload
 * and so carries the choice across. initialise checks the number and sets up the surroundings, and
 * frame counts the time down and fails the lesson when it runs out. The fail and complete panels
 * double as the lesson's state: lessonOver reads their visibility instead of a flag. Panels freeze
 * play through the time scale, so the handlers that leave them must set it back to 1.
 */
#include "flightschool/game_manager1.h"

#include <cmath>

#include "menus/flight_school_scenes.h"
#include "menus/lvl_manager.h"
#include "platform/audio/audio.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/render/render_settings.h"
#include "platform/store/store.h"
#include "progress/counters.h"
#include "progress/keys.h"
#include "progress/player_sound.h"

namespace aloft {

Instance<GameManager1> GameManager1::Instance;

namespace {

// Lessons count from 1, and the last one, kLessons, is included.
bool isLesson(int n) {
  return n >= 1 && n <= flight_school::kLessons;
}

}  // namespace

void GameManager1::describe(TypeBuilder<GameManager1>& type) {
  type.field("skyboxes", &GameManager1::skyboxes);
  type.field("ControlFreek", &GameManager1::ControlFreek).required();
  type.field("InfoText", &GameManager1::InfoText).required();
  type.field("environments", &GameManager1::environments);
  type.field("timermain", &GameManager1::timermain);
  type.field("timermaintext", &GameManager1::timermaintext).required();
  type.field("leveloneobjects", &GameManager1::leveloneobjects).required();
  type.field("leveltwoobjects", &GameManager1::leveltwoobjects).required();
  type.field("levelthreeobjects", &GameManager1::levelthreeobjects).required();
  type.field("levelfourobjects", &GameManager1::levelfourobjects).required();
  type.field("levelfiveobjects", &GameManager1::levelfiveobjects).required();
  type.field("levelssixobjects", &GameManager1::levelssixobjects).required();
  type.field("levelssevenobjects", &GameManager1::levelssevenobjects).required();
  type.field("levelseightobjects", &GameManager1::levelseightobjects).required();
  type.field("levelsnineobjects", &GameManager1::levelsnineobjects).required();
  type.field("levelstenobjects", &GameManager1::levelstenobjects).required();
  type.field("levelselevenobjects", &GameManager1::levelselevenobjects).required();
  type.field("levelstwelveobjects", &GameManager1::levelstwelveobjects).required();
  type.field("levelsthirteenobjects", &GameManager1::levelsthirteenobjects).required();
  type.field("levelsfourteenobjects", &GameManager1::levelsfourteenobjects).required();
  type.field("levelsfifteenobjects", &GameManager1::levelsfifteenobjects).required();
  type.field("levelssixteenobjects", &GameManager1::levelssixteenobjects).required();
  type.field("levelsseventeenobjects", &GameManager1::levelsseventeenobjects).required();
  type.field("levelseightteenobjects", &GameManager1::levelseightteenobjects).required();
  type.field("levelsnineteenobjects", &GameManager1::levelsnineteenobjects).required();
  type.field("levelstwentyteenobjects", &GameManager1::levelstwentyteenobjects).required();
  type.field("Startpanelinstrctn", &GameManager1::Startpanelinstrctn).required();
  type.field("levelfailpanel", &GameManager1::levelfailpanel).required();
  type.field("levelcompletepanel", &GameManager1::levelcompletepanel).required();
  type.field("pausepanel", &GameManager1::pausepanel).required();
  type.field("quitpanel", &GameManager1::quitpanel).required();
  type.field("trotlespeedupimg", &GameManager1::trotlespeedupimg);
  type.field("trottlehandupsimg", &GameManager1::trottlehandupsimg);
  type.field("tiltbackimgtxt", &GameManager1::tiltbackimgtxt);
  type.field("speedslowimgtxt", &GameManager1::speedslowimgtxt);
  type.field("hitwaypointstxt", &GameManager1::hitwaypointstxt);
  type.field("lowalitude", &GameManager1::lowalitude);
  type.field("airportnew", &GameManager1::airportnew);
  type.field("planeone", &GameManager1::planeone).required();
  type.field("planetwo", &GameManager1::planetwo).required();
  type.field("camraone", &GameManager1::camraone).required();
  type.field("camratwo", &GameManager1::camratwo).required();
  // Operations are bound to text names, so renaming a method here does not rename what callers by
  // name must use.
  type.operation("playbtninstrct", &GameManager1::playbtninstrct);
  type.operation("onbackbtninxtrct", &GameManager1::onbackbtninxtrct);
  type.operation("onlevelfail", &GameManager1::onlevelfail);
  type.operation("onRestart", &GameManager1::onRestart);
  type.operation("onrestartlvlfail", &GameManager1::onrestartlvlfail);
  type.operation("onRestartpausepanel", &GameManager1::onRestartpausepanel);
  type.operation("onmainmenu", &GameManager1::onmainmenu);
  type.operation("onnextlevel", &GameManager1::onnextlevel);
  type.operation("onpause", &GameManager1::onpause);
  type.operation("OnPouseAFTERaDS", &GameManager1::OnPouseAFTERaDS);
  type.operation("onresume", &GameManager1::onresume);
  type.operation("onquit", &GameManager1::onquit);
  type.operation("onyes", &GameManager1::onyes);
  type.operation("onno", &GameManager1::onno);
  type.operation("onlevelcomplete", &GameManager1::onlevelcomplete);
  type.operation("ontimerstop", &GameManager1::ontimerstop);
  type.operation("SkipLevel", &GameManager1::SkipLevel);
  type.operation("SkipLevelAdShowed", &GameManager1::SkipLevelAdShowed);
  type.operation("DoubleRewardAds", &GameManager1::DoubleRewardAds);
  type.operation("DoubleRewardWin", &GameManager1::DoubleRewardWin);
}

// Entries are in lesson order, so lesson n sits at index n - 1. They point at the members
// themselves and are valid only while this manager lives.
std::array<Ref<SceneObject>*, 20> GameManager1::lessonGroups() {
  return {&leveloneobjects,       &leveltwoobjects,        &levelthreeobjects,
          &levelfourobjects,      &levelfiveobjects,       &levelssixobjects,
          &levelssevenobjects,    &levelseightobjects,     &levelsnineobjects,
          &levelstenobjects,      &levelselevenobjects,    &levelstwelveobjects,
          &levelsthirteenobjects, &levelsfourteenobjects,  &levelsfifteenobjects,
          &levelssixteenobjects,  &levelsseventeenobjects, &levelseightteenobjects,
          &levelsnineteenobjects, &levelstwentyteenobjects};
}

void GameManager1::created() {
  Instance.set(this);
}

void GameManager1::destroyed() {
  Instance.clear(this);
}

void GameManager1::initialise() {
  const int n = LvlManager::LevelSelected;
  // The balance before this lesson pays anything; DoubleRewardWin subtracts it to find what the
  // lesson earned.
  glass = world().store().readInt(keys::kCoinCount);
  // While this is false, frame leaves the clock alone, so no lesson can time out before the grid
  // has loaded.
  lessonChosen_ = isLesson(n);
  if (!lessonChosen_) {
    // Entered without a lesson from the grid (directly, or from outside the game).
    world().log().writef(
        "Flight-school lesson {} is not one of the lessons 1 to {}; back to the "
        "lesson grid",
        n, flight_school::kLessons);
    world().scenes().load(flight_school::kGridScene);
    return;
  }
  startRoutine(TextOf());
  // lessonOver takes a visible fail panel for a finished lesson, so it has to be hidden before
  // play.
  setActive(levelfailpanel, false);
  ActivateEnvironment(n);
  setActive(Startpanelinstrctn, true);
  // The countdown runs from here, while the instruction panel is still showing.
  world().time().setTimeScale(1.0);
  restorePlayerVolume(world());
  // A mismatch is only reported; ActivateEnvironment checks the skybox index itself.
  if (environments.size() != skyboxes.size())
    world().log().write("The number of environments does not match the number of skyboxes.");
}

Routine GameManager1::TextOf() {
  co_await waitSeconds(5.0);
  setActive(InfoText, false);
}

void GameManager1::ActivateEnvironment(int level) {
  // All are hidden first, so whatever the scene had switched on, only the chosen one stays
  // visible.
  for (const Ref<SceneObject>& environment : environments)
    setActive(environment, false);
  // Leaves before the remainder below, which would divide by zero.
  if (environments.empty()) return;
  const int count = static_cast<int>(environments.size());
  // Lessons share the environments in rotation: with three of them lesson 4 gets index 0 and
  // lesson 5 index 1. Adding count before the second remainder keeps the index from going
  // negative, since C++ gives -1 % 3 as -1.
  const int k = ((level - 1) % count + count) % count;
  setActive(environments[k], true);
  if (k < static_cast<int>(skyboxes.size())) {
    renderSettings(world()).setSky(skyboxes[k]);
  } else {
    world().log().writef("No skybox assigned for environment index: {}", k);
  }
}

void GameManager1::frame() {
  if (!lessonChosen_) return;
  // Runs on game time, so a panel that sets the time scale to 0 also stops the countdown.
  timermain -= static_cast<float>(world().time().deltaTime());
  const std::string shown = GetTimeString(static_cast<int>(std::trunc(timermain)));
  if (Text* text = timermaintext.get()) text->text = shown;
  // isadshow latches the time-out, so it is handled once and not again in every later frame.
  if (timermain <= 0.0f && !isadshow) {
    onlevelfail();
    timermain = 0.0f;
    isadshow = true;
  }
}

std::string GameManager1::GetTimeString(int timeTkn) {
  // A long last frame takes the time below zero; it reads 00:00, not "00:-1".
  const int t = timeTkn < 0 ? 0 : timeTkn;
  const int m = t / 60;
  const int s = t % 60;
  const std::string separator = s <= 9 ? ":0" : ":";
  // Minutes are padded below 600 seconds and seconds below 10: 75 gives 01:15 and 605 gives 10:05.
  timeString = (t < 600 ? "0" : "") + std::to_string(m) + separator + std::to_string(s);
  return timeString;
}

// A panel counts only if its parents are active too; a missing panel counts as hidden.
bool GameManager1::lessonOver() const {
  return (levelfailpanel && levelfailpanel->activeInHierarchy()) ||
         (levelcompletepanel && levelcompletepanel->activeInHierarchy());
}

void GameManager1::onlevelfail() {
  // The first outcome stands: a repeated failure, or one after the complete panel is up, changes
  // nothing.
  if (lessonOver()) return;
  setActive(ControlFreek, false);
  setActive(levelfailpanel, true);
  world().time().setTimeScale(0.0);
  world().audio().setMasterVolume(0.0f);
}

// Records progress only; showing the panel and freezing the game are left to completeLesson.
void GameManager1::onlevelcomplete() {
  if (levelfailpanel && levelfailpanel->activeInHierarchy()) return;
  setActive(ControlFreek, false);
  Store& store = world().store();
  // Only the first lesson still locked moves progress on. With 4 unlocked, finishing lesson 5
  // stores 5, while replaying lesson 3 changes nothing. A second call finds 5 and not 6, so it
  // does not count twice.
  if (LvlManager::LevelSelected == store.readInt(keys::kUnlocked, 0) + 1)
    addToCounter(store, keys::kUnlocked, 1);
}

void GameManager1::completeLesson() {
  // Checked before anything is stored, so a lesson already failed cannot unlock the next one.
  if (lessonOver()) return;
  onlevelcomplete();
  setActive(levelcompletepanel, true);
  world().time().setTimeScale(0.0);
}

void GameManager1::playbtninstrct() {
  setActive(InfoText, true);
  setActive(Startpanelinstrctn, false);
  setActive(ControlFreek, true);
  if (AudioSource* sound = airportnew.get()) sound->Play();
  world().time().setTimeScale(1.0);
}

void GameManager1::onbackbtninxtrct() {
  world().scenes().load(flight_school::kGridScene);
  // Keeps a freeze from being carried into the grid.
  world().time().setTimeScale(1.0);
}

void GameManager1::onRestart() {
  setActive(ControlFreek, true);
  setActive(levelfailpanel, false);
  // LevelSelected is untouched, so the same lesson starts again.
  world().scenes().reload();
  // Failing and pausing both set the master volume to 0; without this the restarted lesson would
  // be silent.
  restorePlayerVolume(world());
  world().time().setTimeScale(1.0);
}

void GameManager1::onrestartlvlfail() {
  onRestart();
}

void GameManager1::onRestartpausepanel() {
  onRestart();
}

void GameManager1::onmainmenu() {
  world().scenes().load(flight_school::kMainMenuScene);
  world().time().setTimeScale(1.0);
}

void GameManager1::startLesson(int lesson) {
  // After the last lesson there is no next one, so the player goes back to the grid.
  if (isLesson(lesson)) {
    world().scenes().reload();
  } else {
    world().scenes().load(flight_school::kGridScene);
  }
  // The reloaded scene's initialise reads this number, so it must be stored before that runs.
  LvlManager::LevelSelected = lesson;
}

void GameManager1::onnextlevel() {
  startLesson(LvlManager::LevelSelected + 1);
  world().time().setTimeScale(1.0);
}

// Moves on without touching the unlocked count, unlike onlevelcomplete.
void GameManager1::SkipLevelAdShowed() {
  world().time().setTimeScale(1.0);
  startLesson(LvlManager::LevelSelected + 1);
}

// Freezes the clock and mutes the sound together; onresume undoes both.
void GameManager1::OnPouseAFTERaDS() {
  setActive(InfoText, false);
  setActive(ControlFreek, false);
  setActive(pausepanel, true);
  world().time().setTimeScale(0.0);
  world().audio().setMasterVolume(0.0f);
}

void GameManager1::onresume() {
  setActive(ControlFreek, true);
  setActive(pausepanel, false);
  world().time().setTimeScale(1.0);
  restorePlayerVolume(world());
}

void GameManager1::onquit() {
  setActive(quitpanel, true);
  // Stops time but leaves the volume alone, so a lesson that was audible stays so while the
  // question is up.
  world().time().setTimeScale(0.0);
}

void GameManager1::onyes() {
  world().quit();
}

void GameManager1::onno() {
  setActive(quitpanel, false);
  // Asked from the pause panel, "No" goes back to it: the lesson stays paused and silent.
  if (pausepanel && pausepanel->activeInHierarchy()) return;
  world().time().setTimeScale(1.0);
  restorePlayerVolume(world());
}

void GameManager1::ontimerstop() {
  // The next frame of a running lesson finds the time used up and goes through onlevelfail, unless
  // isadshow is already set.
  timermain = 0.0f;
}

void GameManager1::DoubleRewardWin() {
  // Pays once per manager, and only while the complete panel is visible.
  if (doubled_ || !levelcompletepanel || !levelcompletepanel->activeInHierarchy()) return;
  doubled_ = true;
  Store& store = world().store();
  // The lesson's own coins are the balance now minus the one at the start: from 200 to 300 the
  // lesson earned 100, and adding it again gives 400. The 64-bit type keeps the subtraction from
  // overflowing.
  const std::int64_t earned = static_cast<std::int64_t>(store.readInt(keys::kCoinCount)) - glass;
  // If the balance did not grow, nothing is added and nothing is taken away.
  if (earned > 0) addToCounter(store, keys::kCoinCount, earned);
}

}  // namespace aloft
