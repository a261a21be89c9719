/*
 * Makes the audio source known to the type registry under its scene name.
 */
#include "platform/audio/audio_types.h"

#include "platform/audio/audio_source.h"
#include "platform/core/type_registry.h"

namespace aloft {

void registerAudioTypes(TypeRegistry& registry) {
  registry.add<AudioSource>("AudioSource");
}

}  // namespace aloft
