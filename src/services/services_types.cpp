/*
 * Adds three behaviour classes to a type registry, each under a string that need not match its
 * class name.
 */
#include "services/services_types.h"

#include "platform/core/type_registry.h"
#include "services/advert_manager.h"
#include "services/analytics_init.h"
#include "services/legacy_ad_manager.h"

namespace aloft {

void registerServicesTypes(TypeRegistry& registry) {
  // "AdManager" below names LegacyAdManager, not this class, so the two strings must not be
  // swapped.
  registry.add<AdvertManager>("HomeScreen");
  registry.add<LegacyAdManager>("AdManager");
  registry.add<AnalyticsInit>("AnalyticsInit");
}

}  // namespace aloft
