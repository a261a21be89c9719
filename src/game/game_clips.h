#pragma once
// The game's sounds, made from oscillators, noise and envelopes, so nothing is shipped or
// downloaded: the engine and wind loops, pops, coins, fire, explosions, clicks and two music loops.

namespace aloft {

class ClipRecipes;

void addGameClips(ClipRecipes& recipes);

}  // namespace aloft
