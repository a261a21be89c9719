#include "game/watch_button.h"

#include "platform/core/world.h"
#include "platform/ui/button.h"

namespace aloft {

void WatchButton::describe(TypeBuilder<WatchButton>& type) {
  type.field("run", &WatchButton::run);
  type.operation("Watch", &WatchButton::Watch);
}

RunWatching::Which WatchButton::which() const {
  return run == "best" ? RunWatching::Which::Best : RunWatching::Which::Last;
}

void WatchButton::Watch() {
  if (run == "any") return;  // the list it opens asks for the run picked
  RunWatching& watching = world().service<RunWatching>();
  watching.requested = which();
  watching.scene.clear();
  watching.level = -1;
}

// The run is kept once the panel is on show (after the frame that ended the level), so the
// button asks again every frame the panel shows.
void WatchButton::frame() {
  Button* button = object().component<Button>();
  if (!button) return;
  const RunWatching* watching = world().findService<RunWatching>();
  const RunWatching::Kept kept = watching ? watching->kept("", -1) : RunWatching::Kept{};
  button->interactable = run == "any"                          ? kept.last || kept.best
                         : which() == RunWatching::Which::Best ? kept.best
                                                               : kept.last;
}

}  // namespace aloft
