#pragma once
// The player's sound choice, applied in one place. The stored "Sound" is the mute switch: "muted"
// means silent; "enabled" or no choice yet means full volume. Every place that turns the game's
// sound back on (a level's set-up, resume, closing a dialog, the sound toggle) restores this
// instead of a fixed volume, so a muted player stays muted; pausing may still silence the game.

#include <string_view>

namespace aloft {

class Store;
class World;

inline constexpr std::string_view kSoundMuted = "muted";
inline constexpr std::string_view kSoundEnabled = "enabled";

// True when the player has muted the game.
bool playerMuted(const Store& store);

// 0 when muted, 1 otherwise.
float playerVolume(const Store& store);

// Master volume <- the player's volume.
void restorePlayerVolume(World& world);

}  // namespace aloft
