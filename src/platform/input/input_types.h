#pragma once

namespace aloft {
class TypeRegistry;
// Registers the input components with the scene loader.
void registerInputTypes(TypeRegistry& registry);
}  // namespace aloft
