#pragma once

namespace aloft {
class TypeRegistry;
// Registers the menu behaviours and the in-level aircraft choice with the scene loader.
void registerMenuTypes(TypeRegistry& registry);
}  // namespace aloft
