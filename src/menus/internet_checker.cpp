/*
 * Runs an endless routine that polls the device and acts on changes through the offline_ flag. The
 * first poll comes one interval after initialisation.
 */
#include "menus/internet_checker.h"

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
    // Waits in real time because going offline sets the time scale to 0.
    co_await waitRealSeconds(kCheckInterval);
    CheckInternet();
  }
}

void InternetChecker::CheckInternet() {
  const bool reachable = world().device().networkReachable();
  Time& time = world().time();
  // The scale is saved on the first failed check only; a second save would record 0 and leave the
  // scene frozen on return.
  if (!reachable && !offline_) {
    scaleBeforeOffline_ = time.timeScale();
    time.setTimeScale(0.0);
    offline_ = true;
  } else if (reachable && offline_) {
    time.setTimeScale(scaleBeforeOffline_);
    offline_ = false;
  }
  setActive(internetPanel, !reachable);
}

}  // namespace aloft
