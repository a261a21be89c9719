/*
 * Fills the given type registry with the user interface's types.
 */
#include "app/game_types.h"

#include "platform/core/type_registry.h"
#include "platform/ui/ui_types.h"

namespace aloft {

void registerAllTypes(TypeRegistry& registry) {
  registerUiTypes(registry);
}

}  // namespace aloft
