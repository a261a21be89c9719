#pragma once

namespace aloft {
class TypeRegistry;
// Registers the mode managers, the level timer, the level triggers and the reward effects with the
// scene loader.
void registerMissionTypes(TypeRegistry& registry);
}  // namespace aloft
