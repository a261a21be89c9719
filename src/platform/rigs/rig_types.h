#pragma once

namespace aloft {
class TypeRegistry;
// Registers the camera-rig components with the scene loader.
void registerRigTypes(TypeRegistry& registry);
}  // namespace aloft
