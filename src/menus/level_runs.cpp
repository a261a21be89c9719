#include "menus/level_runs.h"

#include <fmt/format.h>

#include "platform/core/world.h"

namespace aloft {

void LevelRuns::describe(TypeBuilder<LevelRuns>& type) {
  type.field("scene", &LevelRuns::scene);
  type.field("marks", &LevelRuns::marks);
  type.field("card", &LevelRuns::card);
  type.field("cardTitle", &LevelRuns::cardTitle);
  type.field("cardBest", &LevelRuns::cardBest);
  type.field("watchLast", &LevelRuns::watchLast);
  type.field("watchBest", &LevelRuns::watchBest);
  type.field("modeCard", &LevelRuns::modeCard);
  type.operation("Play", &LevelRuns::Play);
  type.operation("WatchLast", &LevelRuns::WatchLast);
  type.operation("WatchBest", &LevelRuns::WatchBest);
  type.operation("Close", &LevelRuns::Close);
}

RunWatching::Kept LevelRuns::kept(int level) const {
  const RunWatching* watching = world().findService<RunWatching>();
  return watching ? watching->kept(scene, level) : RunWatching::Kept{};
}

void LevelRuns::activated() {
  showMarks();
  setActive(card, false);
}

void LevelRuns::showMarks() {
  for (std::size_t i = 0; i < marks.size(); ++i)
    setActive(marks[i], kept(static_cast<int>(i)).last);
}

bool LevelRuns::offer(int level) {
  const RunWatching::Kept runs = kept(level);
  if (!runs.last && !runs.best) return false;
  shown_ = level;
  if (Text* title = cardTitle.get()) title->text = fmt::format("LEVEL {}", level + 1);
  if (Text* best = cardBest.get())
    best->text = runs.bestSeconds ? fmt::format("Best time {:.1f} s", *runs.bestSeconds)
                                  : std::string("No win kept yet");
  if (Button* last = watchLast.get()) last->interactable = runs.last;
  if (Button* fastest = watchBest.get()) fastest->interactable = runs.best;
  setActive(card, true);
  return true;
}

void LevelRuns::Play() {
  setActive(card, false);
  if (play && shown_ >= 0) play(shown_);
}

void LevelRuns::WatchLast() {
  watch(RunWatching::Which::Last);
}

void LevelRuns::WatchBest() {
  watch(RunWatching::Which::Best);
}

void LevelRuns::watch(RunWatching::Which which) {
  if (shown_ < 0) return;
  RunWatching& watching = world().service<RunWatching>();
  watching.requested = which;
  watching.scene = scene;
  watching.level = shown_;
  watching.returnTo = object().path();
}

void LevelRuns::Close() {
  setActive(card, false);
}

void LevelRuns::returnIfAsked() {
  RunWatching* watching = world().findService<RunWatching>();
  if (!watching || watching->returnTo != object().path()) return;
  watching->returnTo.clear();
  if (Button* mode = modeCard.get()) mode->click();
  object().setActive(true);
}

}  // namespace aloft
