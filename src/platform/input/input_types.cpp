/*
 * Adds the scrollbar axis type to the registry under its own name.
 */
#include "platform/input/input_types.h"

#include "platform/core/type_registry.h"
#include "platform/input/scrollbar_axis.h"

namespace aloft {

void registerInputTypes(TypeRegistry& registry) {
  registry.add<ScrollbarAxis>("ScrollbarAxis");
}

}  // namespace aloft
