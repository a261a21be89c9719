/*
 * Polls the network from an endless routine and turns each change of the answer into one freeze or
 * one thaw.
 */
#include "menus/internet_checker.h"

#include "platform/core/game_speed.h"
#include "platform/core/world.h"
#include "platform/device/device.h"

namespace aloft {

void InternetChecker::describe(TypeBuilder<InternetChecker>& type) {
  type.field("internetPanel", &InternetChecker::internetPanel).required();
  type.operation("CheckInternet", &InternetChecker::CheckInternet);
}

void InternetChecker::initialise() {
  startRoutine(checkForever());
}

Routine InternetChecker::checkForever() {
  for (;;) {
    // Counted in real time, so the freeze made below cannot hold up the check that ends it.
    co_await waitRealSeconds(kCheckInterval);
    CheckInternet();
  }
}

void InternetChecker::CheckInternet() {
  const bool reachable = world().device().networkReachable();
  if (!reachable && !offline_) {
    GameSpeed::of(world()).freeze();
    offline_ = true;
  } else if (reachable && offline_) {
    GameSpeed::of(world()).thaw();
    offline_ = false;
  }
  // Set on every check, even when nothing changed.
  setActive(internetPanel, !reachable);
}

}  // namespace aloft
