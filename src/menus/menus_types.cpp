#include "menus/menus_types.h"

#include "menus/airplane_select.h"
#include "menus/career_continue.h"

namespace aloft {

void registerMenuTypes(TypeRegistry& registry) {
  registry.add<AirplaneSelect>("AirplaneSelect");
  registry.add<CareerContinue>("CareerContinue");
}

}  // namespace aloft
