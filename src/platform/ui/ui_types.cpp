#include "platform/ui/ui_types.h"

#include "platform/core/type_registry.h"
#include "platform/ui/button.h"

namespace aloft {

void registerUiTypes(TypeRegistry& registry) {
  registry.add<Button>("Button");
}

}  // namespace aloft
