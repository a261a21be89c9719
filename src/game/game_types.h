#pragma once

namespace aloft {
class TypeRegistry;
// Every component type a scene file may name: the runtime's and the game's.
void registerAllTypes(TypeRegistry& registry);
}  // namespace aloft
