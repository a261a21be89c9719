#pragma once

namespace aloft {
class TypeRegistry;
// Registers cameras, lights, mesh renderers, the sky, particle effects and animation components.
void registerRenderTypes(TypeRegistry& registry);
}  // namespace aloft
