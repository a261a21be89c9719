#include "menus/menus_types.h"

#include "menus/airplane_select.h"

namespace aloft {

void registerMenuTypes(TypeRegistry& registry) {
  registry.add<AirplaneSelect>("AirplaneSelect");
}

}  // namespace aloft
