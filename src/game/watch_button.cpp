#include "game/watch_button.h"

#include "platform/core/world.h"

namespace aloft {

void WatchButton::describe(TypeBuilder<WatchButton>& type) {
  type.field("run", &WatchButton::run);
  type.operation("Watch", &WatchButton::Watch);
}

void WatchButton::Watch() {
  world().service<RunWatching>().requested =
      run == "best" ? RunWatching::Which::Best : RunWatching::Which::Last;
}

}  // namespace aloft
