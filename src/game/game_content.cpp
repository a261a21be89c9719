/*
 * Hands each kind's table in the registry to the function that adds the game's entries to it. The
 * words fill two tables of their own, so addGameWords takes the whole registry instead.
 */
#include "game/game_content.h"

#include "game/game_clips.h"
#include "game/game_icons.h"
#include "game/game_meshes.h"
#include "game/game_particles.h"
#include "game/game_words.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/type_registry.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_effect.h"
#include "platform/ui/icon.h"

namespace aloft {

void registerGameContent(TypeRegistry& registry) {
  addGameMeshes(registry.content<MeshShapes>());
  addGameParticlePresets(registry.content<ParticlePresets>());
  addGameClips(registry.content<ClipRecipes>());
  addGameIcons(registry.content<IconShapes>());
  addGameWords(registry);
}

}  // namespace aloft
