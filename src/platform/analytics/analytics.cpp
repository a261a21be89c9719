/*
 * Holds dependency-check callbacks until the end of the frame, then calls each with the current
 * status. That status is read at delivery, so a change made after the request but before then is
 * what the callback gets.
 */
#include "platform/analytics/analytics.h"

#include "platform/analytics/analytics_recorder.h"
#include "platform/core/world.h"

namespace aloft {

Analytics& World::analytics() {
  return service<Analytics, AnalyticsRecorder>();
}

std::string_view dependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "UnavailableOther";
}

void Analytics::checkDependencies(CheckDone done) {
  // An empty callback is dropped here, since calling an empty std::function would throw.
  if (done) pendingChecks_.push_back(std::move(done));
}

void Analytics::endOfFrame(World&) {
  std::vector<CheckDone> due;
  // A callback that starts another check adds to the emptied list and is answered a frame later.
  due.swap(pendingChecks_);
  for (const CheckDone& done : due)
    done(status_);
}

}  // namespace aloft
