#pragma once

namespace aloft {
class TypeRegistry;
// Registers the mode managers, the level timer and the level triggers with the scene loader.
void registerMissionTypes(TypeRegistry& registry);
}  // namespace aloft
