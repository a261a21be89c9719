#pragma once

namespace aloft {
class TypeRegistry;
// Registers the flight behaviours with the scene loader.
void registerFlightTypes(TypeRegistry& registry);
}  // namespace aloft
