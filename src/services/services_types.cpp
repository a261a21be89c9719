/*
 * Adds the home screen, ad manager and analytics start-up types to the given registry, each under
 * its class name.
 */
#include "services/services_types.h"

#include "platform/core/type_registry.h"
#include "services/ad_manager.h"
#include "services/analytics_init.h"
#include "services/home_screen.h"

namespace aloft {

void registerServicesTypes(TypeRegistry& registry) {
  registry.add<HomeScreen>("HomeScreen");
  registry.add<AdManager>("AdManager");
  registry.add<AnalyticsInit>("AnalyticsInit");
}

}  // namespace aloft
