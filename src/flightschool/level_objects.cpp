/*
 * Sets the lesson scene up from the number in SelectedLesson, then watches the fail panel each
 * frame. The table gives the aircraft set-up and time; initialise() writes these into the live
 * FlightSchoolManager and switches the per-lesson objects by index.
 */
#include "flightschool/level_objects.h"

#include "flightschool/selected_lesson.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/world.h"
#include "platform/ui/scrollbar.h"

namespace aloft {

namespace {

// Shows the entry of lesson `n` (1-based) alone.
void showOnly(const std::vector<Ref<SceneObject>>& perLesson, int n) {
  // Every entry is switched, so an empty list is fine and a list shorter than n ends up all
  // hidden.
  for (std::size_t i = 0; i < perLesson.size(); ++i)
    setActive(perLesson[i], static_cast<int>(i) == n - 1);
}

}  // namespace

const std::array<LevelObjects::Lesson, 20>& LevelObjects::lessons() {
  // Entry n - 1 belongs to lesson n. Set-up 2 is used by lessons 8, 9, 10 and 12.
  static const std::array<Lesson, 20> table = {{
      {1, 130}, {1, 130}, {1, 180}, {1, 180}, {1, 280}, {1, 230}, {1, 200},
      {2, 200}, {2, 180}, {2, 250}, {1, 180}, {2, 210}, {1, 210}, {1, 210},
      {1, 210}, {1, 210}, {1, 210}, {1, 210}, {1, 210}, {1, 210},
  }};
  return table;
}

void LevelObjects::describe(TypeBuilder<LevelObjects>& type) {
  type.field("scroll", &LevelObjects::scroll);
  type.field("gm", &LevelObjects::gm);
  type.field("briefings", &LevelObjects::briefings);
  type.field("goals", &LevelObjects::goals);
}

void LevelObjects::initialise() {
  const int n = SelectedLesson::of(world()).number;
  FlightSchoolManager* manager = live<FlightSchoolManager>(world());
  // Number 0 means no lesson was chosen; the scene then stays as it was built.
  if (n < 1 || n > static_cast<int>(lessons().size()) || !manager) return;
  const Lesson& lesson = lessons()[n - 1];
  const bool first = lesson.setup == 1;
  setActive(manager->planeone, first);
  setActive(manager->cameraOne, first);
  setActive(manager->planetwo, !first);
  setActive(manager->cameraTwo, !first);
  manager->secondsLeft = lesson.seconds;
  for (std::size_t i = 0; i < manager->lessonGroups.size(); ++i)
    setActive(manager->lessonGroups[i], static_cast<int>(i) == n - 1);
  showOnly(briefings, n);
  showOnly(goals, n);
}

void LevelObjects::frame() {
  const FlightSchoolManager* manager = gm.get();
  ScrollbarAxis* axis = scroll.get();
  if (!manager || !axis || !manager->levelfailpanel) return;
  if (!manager->levelfailpanel->activeInHierarchy()) return;
  Scrollbar* bar = axis->object().component<Scrollbar>();
  // Acts only while the bar is above zero, so a bar already at rest is left alone.
  if (!bar || bar->value() <= 0.0f) return;
  axis->setEnabled(false);
  bar->setValue(0.0f);
}

}  // namespace aloft
