/*
 * Starts a background load held back from activation, and samples its progress once at
 * initialisation and again whenever _Loading is called, not every frame.
 */
#include "menus/loading.h"

#include "platform/core/game_speed.h"
#include "platform/core/world.h"

namespace aloft {

void Loading::describe(TypeBuilder<Loading>& type) {
  type.field("sceneToLoad", &Loading::sceneToLoad);
  type.operation("_Loading", &Loading::_Loading);
}

void Loading::initialise() {
  GameSpeed::of(world()).normal();
  async = world().scenes().loadAsync(sceneToLoad);
  async->allowActivation = false;
  _Loading();
}

void Loading::_Loading() {
  if (async) progress_ = async->progress();
}

}  // namespace aloft
