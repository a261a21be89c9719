/*
 * Turns the stored sound choice into a mute flag, then into a volume for the world's audio.
 */
#include "progress/player_sound.h"

#include "platform/audio/audio.h"
#include "platform/core/world.h"
#include "platform/store/store.h"
#include "progress/keys.h"

namespace aloft {

bool playerMuted(const Store& store) {
  // The match is exact, so any other string counts as not muted.
  return store.readString(keys::kSound) == kSoundMuted;
}

float playerVolume(const Store& store) {
  return playerMuted(store) ? 0.0f : 1.0f;
}

void restorePlayerVolume(World& world) {
  world.audio().setMasterVolume(playerVolume(world.store()));
}

}  // namespace aloft
