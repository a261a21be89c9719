#pragma once

namespace aloft {
class TypeRegistry;
// Registers the audio source with the scene loader.
void registerAudioTypes(TypeRegistry& registry);
}  // namespace aloft
