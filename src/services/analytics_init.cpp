#include "services/analytics_init.h"

#include "platform/analytics/analytics.h"
#include "platform/core/world.h"

namespace aloft {

void AnalyticsInit::initialise() {
  Analytics& analytics = world().analytics();
  Log& log = world().log();
  // The continuation needs only the world's services, which outlive this object.
  analytics.checkDependencies([&analytics, &log](DependencyStatus status) {
    if (status == DependencyStatus::Available) {
      analytics.obtainDefaultApp();
      return;
    }
    log.writef("Error: could not resolve all analytics service dependencies: {}",
               dependencyStatusName(status));
  });
}

}  // namespace aloft
