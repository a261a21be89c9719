/*
 * Lists the kept runs of one level and passes the player's pick to the RunWatching service. Both
 * ways in, openFor and Open, first set the level, the return path and the start callback, then
 * call show, which reads the runs, fills the rows, sizes the card and activates the panel last.
 * Watch and Play later act on that stored state, so it has to match what the rows display. Picking
 * a run only files a request; the panel does not play it.
 */
#include "menus/runs_panel.h"

#include <chrono>

#include "menus/run_words.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/ui/rect_transform.h"

namespace aloft {

void RunsPanel::describe(TypeBuilder<RunsPanel>& type) {
  type.field("title", &RunsPanel::title);
  type.field("rows", &RunsPanel::rows);
  type.field("play", &RunsPanel::play);
  type.field("card", &RunsPanel::card);
  type.field("columns", &RunsPanel::columns);
  type.field("linePitch", &RunsPanel::linePitch);
  type.operation("Open", &RunsPanel::Open);
  type.operation("Watch", &RunsPanel::Watch);
  type.operation("Play", &RunsPanel::Play);
  type.operation("Close", &RunsPanel::Close);
}

void RunsPanel::openFor(const std::string& scene, int level, const std::string& heading,
                        const std::string& returnTo, std::function<void()> startLevel) {
  scene_ = scene;
  level_ = level;
  returnTo_ = returnTo;
  startLevel_ = std::move(startLevel);
  show(heading);
}

// Clears whatever an earlier openFor left, so that PLAY is hidden and a watched run carries no
// grid to return to.
void RunsPanel::Open() {
  scene_.clear();
  level_ = -1;
  returnTo_.clear();
  startLevel_ = nullptr;
  show("YOUR RUNS");
}

void RunsPanel::show(const std::string& heading) {
  // The service is optional here: without it the list is simply empty.
  const RunWatching* watching = world().findService<RunWatching>();
  runs_ = watching ? watching->runs(scene_, level_) : std::vector<RunWatching::Run>{};
  // Runs beyond the available rows are dropped from the end, which keeps the best and newest ones.
  if (runs_.size() > rows.size()) runs_.resize(rows.size());
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(world().device().utcNow().time_since_epoch())
          .count();
  if (Text* text = title.get()) text->text = heading;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SceneObject* row = rows[i].get();
    // An unset row is skipped but keeps its index, so run i still belongs to row i.
    if (!row) continue;
    row->setActive(i < runs_.size());
    if (i < runs_.size()) fillRow(*row, runs_[i], now);
  }
  setActive(play, static_cast<bool>(startLevel_));
  fitCard();
  object().setActive(true);
}

// Lines of rows left empty come off the card's height, so a level with one run shows no gap.
void RunsPanel::fitCard() {
  RectTransform* rect = card ? card->component<RectTransform>() : nullptr;
  if (!rect || columns < 1) return;
  // The full sizes are taken once, before the first change. Reading them again on a later opening
  // would start from an already shortened card and shrink it further.
  if (!fullSize_) fullSize_ = rect->size;
  if (!fullUprightSize_) fullUprightSize_ = rect->portraitSize.value_or(rect->size);
  // Rounds up, so a half-filled line counts whole: 3 runs at 2 per line need 2 lines. With 6 rows
  // the card then loses 3 - 2 = 1 line, 106 units at the default pitch.
  const auto lines = [](std::size_t count, int perLine) {
    return static_cast<float>((count + perLine - 1) / perLine);
  };
  // An empty list is measured as if it held one run.
  const std::size_t shown = std::max<std::size_t>(runs_.size(), 1);
  rect->size.y = fullSize_->y - (lines(rows.size(), columns) - lines(shown, columns)) * linePitch;
  if (rect->portraitSize)
    rect->portraitSize->y =
        fullUprightSize_->y - static_cast<float>(rows.size() - shown) * linePitch;
}

void RunsPanel::fillRow(SceneObject& row, const RunWatching::Run& run, std::int64_t now) {
  if (SceneObject* what = row.findChild("What"))
    if (Text* text = what->component<Text>()) text->text = runHeadline(run);
  if (SceneObject* when = row.findChild("When"))
    if (Text* text = when->component<Text>()) text->text = runDetails(run, now);
  if (SceneObject* star = row.findChild("Star")) star->setActive(run.best);
  if (SceneObject* mark = row.findChild("Play")) mark->setActive(!run.best);
}

void RunsPanel::Watch(int row) {
  // Row numbers come from outside through the "Watch" operation, so one without a run behind it is
  // ignored.
  if (row < 0 || static_cast<std::size_t>(row) >= runs_.size()) return;
  RunWatching& watching = world().service<RunWatching>();
  // Last stands for every run but the best, even an older one; the name set next tells them apart.
  watching.requested = runs_[row].best ? RunWatching::Which::Best : RunWatching::Which::Last;
  watching.run = runs_[row].name;
  watching.scene = scene_;
  watching.level = level_;
  watching.returnTo = returnTo_;
  object().setActive(false);
}

void RunsPanel::Play() {
  // The panel is hidden before the callback runs, so it is already closed when the level start
  // begins.
  object().setActive(false);
  if (startLevel_) startLevel_();
}

void RunsPanel::Close() {
  object().setActive(false);
}

}  // namespace aloft
