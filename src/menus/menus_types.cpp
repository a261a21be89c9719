#include "menus/menus_types.h"

#include "menus/airplane_select.h"
#include "menus/career_continue.h"
#include "menus/helicopter_select.h"

namespace aloft {

void registerMenuTypes(TypeRegistry& registry) {
  registry.add<AirplaneSelect>("AirplaneSelect");
  registry.add<CareerContinue>("CareerContinue");
  registry.add<HelicopterSelect>("HelicopterSelect");
}

}  // namespace aloft
