/*
 * Links a level grid to the kept runs in RunWatching: it marks the tiles, opens a level's list on
 * a press and reopens the grid after a watched run. Without that service no level has runs.
 */
#include "menus/level_runs.h"

#include <fmt/format.h>

#include "platform/core/world.h"

namespace aloft {

void LevelRuns::describe(TypeBuilder<LevelRuns>& type) {
  type.field("scene", &LevelRuns::scene);
  type.field("marks", &LevelRuns::marks);
  type.field("card", &LevelRuns::card);
  type.field("modeCard", &LevelRuns::modeCard);
}

RunWatching::Kept LevelRuns::kept(int level) const {
  const RunWatching* watching = world().findService<RunWatching>();
  return watching ? watching->kept(scene, level) : RunWatching::Kept{};
}

void LevelRuns::activated() {
  showMarks();
  if (RunsPanel* list = card.get()) list->Close();
}

void LevelRuns::showMarks() {
  for (std::size_t i = 0; i < marks.size(); ++i)
    setActive(marks[i], kept(static_cast<int>(i)).last);
}

bool LevelRuns::offer(int level) {
  const RunWatching::Kept runs = kept(level);
  RunsPanel* list = card.get();
  // False tells the caller to start the level itself.
  if ((!runs.last && !runs.best) || !list) return false;
  // Levels count from 0, so level 0 is titled "LEVEL 1".
  list->openFor(scene, level, fmt::format("LEVEL {}", level + 1), object().path(), [this, level] {
    if (play) play(level);
  });
  return true;
}

void LevelRuns::returnIfAsked() {
  RunWatching* watching = world().findService<RunWatching>();
  if (!watching || watching->returnTo != object().path()) return;
  // Cleared before the grid reopens, so one request is answered once.
  watching->returnTo.clear();
  if (Button* mode = modeCard.get()) mode->click();
  object().setActive(true);
}

}  // namespace aloft
