/*
 * Fills the lesson grid from the store and turns a button's name into a lesson start. A click goes
 * through ButtonClick to offerRuns, which may put the list of kept runs in between, and ends in
 * startLesson, directly or through the list's callback. Lessons count from 1 in names and in
 * SelectedLesson, but from 0 in the overlays, the marks and the kept runs, so each crossing adds
 * or takes 1.
 */
#include "menus/flight_school_grid.h"

#include <fmt/format.h>

#include "flightschool/flight_school_scenes.h"
#include "flightschool/selected_lesson.h"
#include "platform/core/game_speed.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"
#include "progress/counters.h"
#include "progress/keys.h"

namespace aloft {

void FlightSchoolGrid::describe(TypeBuilder<FlightSchoolGrid>& type) {
  type.field("CoinText", &FlightSchoolGrid::CoinText).required();
  type.field("loadingPanel", &FlightSchoolGrid::loadingPanel).required();
  type.field("LockedeBtn", &FlightSchoolGrid::lessonLockOverlays);
  type.field("runs", &FlightSchoolGrid::runs);
  type.field("marks", &FlightSchoolGrid::marks);
  type.operation("ButtonClick", &FlightSchoolGrid::ButtonClick);
  type.operation("bckbtnlvl", &FlightSchoolGrid::bckbtnlvl);
  type.operation("WatchAdiGot500Coins", &FlightSchoolGrid::WatchAdToGet500Coins);
  type.operation("WatchAdAllLevelUnlocked", &FlightSchoolGrid::WatchAdAllLevelUnlocked);
  type.operation("UnlockAllLevel", &FlightSchoolGrid::UnlockAllLevel);
  type.operation("Get500CoinsAds", &FlightSchoolGrid::Get500CoinsAds);
}

// Publishing lets other code find this grid while it lives; destroyed must withdraw it, or a
// lookup could return a dead object.
void FlightSchoolGrid::created() {
  LiveBehaviours::of(world()).publish(*this);
}

void FlightSchoolGrid::destroyed() {
  LiveBehaviours::of(world()).withdraw(*this);
}

void FlightSchoolGrid::showCoins() {
  if (Text* text = CoinText.get())
    text->text = std::to_string(world().store().readInt(keys::kCoinCount));
}

void FlightSchoolGrid::showOverlay(std::size_t i, bool locked) {
  SceneObject* overlay = lessonLockOverlays[i].get();
  if (!overlay) return;
  overlay->setActive(locked);
  // The overlay sits on (or inside) its lesson button; an image alone lets clicks through.
  if (Button* button = overlay->componentInParent<Button>()) button->interactable = !locked;
}

void FlightSchoolGrid::initialise() {
  showCoins();
  // The counter is the highest open index, not a count: 0 leaves only overlay 0 (lesson 1) open,
  // and 3 opens lessons 1 to 4.
  const int unlocked = world().store().readInt(keys::kUnlocked, 0);
  for (std::size_t i = 0; i < lessonLockOverlays.size(); ++i)
    showOverlay(i, static_cast<int>(i) > unlocked);
  showMarks();
}

void FlightSchoolGrid::showMarks() {
  const RunWatching* watching = world().findService<RunWatching>();
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const int lesson = static_cast<int>(i);
    setActive(marks[i],
              watching && watching->kept(std::string(flight_school::kLessonScene), lesson).last);
  }
}

void FlightSchoolGrid::ButtonClick(const std::string& btnname) {
  // The name is compared as text, so "07", "21" or a word matches no lesson and the click does
  // nothing.
  for (int n = 1; n <= flight_school::kLessons; ++n) {
    if (btnname != std::to_string(n)) continue;
    if (!offerRuns(n)) startLesson(n);
    return;
  }
}

bool FlightSchoolGrid::offerRuns(int lesson) {
  const RunWatching* watching = world().findService<RunWatching>();
  const std::string scene(flight_school::kLessonScene);
  const RunWatching::Kept kept = watching ? watching->kept(scene, lesson - 1) : RunWatching::Kept{};
  RunsPanel* list = runs.get();
  // False means that nothing was opened and the caller must start the lesson itself; this is also
  // the answer when no list is set.
  if ((!kept.last && !kept.best) || !list) return false;
  // The watched run ends by loading this grid again, so it needs no way back of its own.
  list->openFor(scene, lesson - 1, fmt::format("LESSON {}", lesson), "",
                [this, lesson] { startLesson(lesson); });
  return true;
}

void FlightSchoolGrid::startLesson(int lesson) {
  // The number is set before the load is requested, since the one lesson scene serves all lessons
  // and has only this to tell them apart.
  SelectedLesson::of(world()).number = lesson;
  if (lesson <= flight_school::kLessonsWithLoading) setActive(loadingPanel, true);
  world().scenes().load(flight_school::kLessonScene);
}

void FlightSchoolGrid::bckbtnlvl() {
  world().scenes().load(flight_school::kMainMenuScene);
  GameSpeed::of(world()).normal();
}

void FlightSchoolGrid::WatchAdToGet500Coins() {
  Store& store = world().store();
  // The coins are added and flushed before showCoins, which reads the balance back from the store.
  addToCounter(store, keys::kCoinCount, 500);
  store.flush();
  showCoins();
}

void FlightSchoolGrid::WatchAdAllLevelUnlocked() {
  const int unlocked = world().store().readInt(keys::kUnlocked, 15);
  for (std::size_t i = 0; i < lessonLockOverlays.size(); ++i)
    if (static_cast<int>(i) <= unlocked) showOverlay(i, false);
}

}  // namespace aloft
