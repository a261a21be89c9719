#pragma once

namespace aloft {
class TypeRegistry;
// Registers the physics components with the scene loader.
void registerPhysicsTypes(TypeRegistry& registry);
}  // namespace aloft
