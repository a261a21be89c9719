#pragma once

namespace aloft {
class TypeRegistry;
// Registers the user-interface components with the scene loader.
void registerUiTypes(TypeRegistry& registry);
}  // namespace aloft
