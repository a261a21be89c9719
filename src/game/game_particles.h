#pragma once
// The game's particle presets: confetti, booster flame, lightning, explosion, snow, fire, smoke.

namespace aloft {

class ParticlePresets;

void addGameParticlePresets(ParticlePresets& presets);

}  // namespace aloft
