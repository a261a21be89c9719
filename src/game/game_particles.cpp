/*
 * Fills in a ParticleStyle for each effect and registers it by name. Fields a function doesn't set
 * keep the defaults of ParticleStyle, so changing a default there alters these presets too. Speed
 * times lifetime gives roughly how far a particle travels before gravity is counted, and rate
 * times lifetime how many are alive at once. Effects that glow are additive and fade their end
 * colour to zero alpha.
 */
#include "game/game_particles.h"

#include "platform/render/particle_effect.h"

namespace aloft {

namespace {

ParticleStyle confetti() {
  ParticleStyle s;
  s.rate = 60;
  // An opening burst on top of the steady stream.
  s.burst = 80;
  s.lifetime = 3.0f;
  s.speed = 6.0f;
  s.spread = 0.6f;
  s.gravity = {0, -3.0f, 0};
  s.startSize = s.endSize = 0.15f;
  // Colours are picked at random, so no startColor is set.
  s.randomColors = true;
  s.endColor = {1, 1, 1, 0.6f};
  return s;
}

ParticleStyle flame() {
  ParticleStyle s;
  s.rate = 80;
  // Short life and narrow spread keep the jet tight: 6.0 * 0.35 is about 2 units long.
  s.lifetime = 0.35f;
  s.speed = 6.0f;
  s.spread = 0.08f;
  s.startSize = 0.35f;
  s.endSize = 0.05f;
  s.startColor = {0.4f, 0.7f, 1.0f, 1.0f};
  s.endColor = {1.0f, 0.4f, 0.1f, 0.0f};
  s.additive = true;
  return s;
}

ParticleStyle lightning() {
  ParticleStyle s;
  s.rate = 40;
  s.lifetime = 0.15f;
  // Very fast but short-lived, so each streak covers about 3.75 units.
  s.speed = 25.0f;
  s.spread = 0.15f;
  s.startSize = 0.5f;
  s.endSize = 0.2f;
  s.startColor = {0.85f, 0.9f, 1.0f, 1.0f};
  s.endColor = {0.5f, 0.6f, 1.0f, 0.0f};
  s.additive = true;
  return s;
}

ParticleStyle explosion() {
  ParticleStyle s;
  // No steady stream: the whole effect is the single burst.
  s.rate = 0;
  s.burst = 120;
  s.lifetime = 1.2f;
  s.speed = 9.0f;
  s.startSize = 1.2f;
  s.endSize = 3.0f;
  // Positive Y, so the cloud drifts up as it grows.
  s.gravity = {0, 1.5f, 0};
  s.startColor = {1.0f, 0.85f, 0.3f, 1.0f};
  s.endColor = {0.25f, 0.22f, 0.2f, 0.0f};
  s.additive = true;
  return s;
}

ParticleStyle snow() {
  ParticleStyle s;
  // 150 * 8 gives about 1200 flakes alive at once, the most of these presets, so raising rate or
  // lifetime here costs the most.
  s.rate = 150;
  s.lifetime = 8.0f;
  s.speed = 0.3f;
  // The small X part slants the fall, as a light wind would.
  s.gravity = {0.1f, -1.2f, 0.0f};
  s.startSize = s.endSize = 0.12f;
  s.emitRadius = 40.0f;
  s.endColor = {1, 1, 1, 0.8f};
  return s;
}

ParticleStyle fire() {
  ParticleStyle s;
  s.rate = 50;
  s.lifetime = 1.0f;
  s.speed = 1.5f;
  s.spread = 0.25f;
  // Upward gravity makes the flames climb.
  s.gravity = {0, 2.0f, 0};
  s.startSize = 0.8f;
  s.endSize = 0.2f;
  s.emitRadius = 0.3f;
  s.startColor = {1.0f, 0.75f, 0.2f, 1.0f};
  s.endColor = {0.9f, 0.15f, 0.05f, 0.0f};
  s.additive = true;
  return s;
}

ParticleStyle smoke() {
  ParticleStyle s;
  s.rate = 20;
  s.lifetime = 3.0f;
  s.speed = 1.0f;
  s.spread = 0.3f;
  s.gravity = {0, 0.6f, 0};
  s.startSize = 0.6f;
  s.endSize = 2.5f;
  // Not set to additive, which could only brighten what is behind and not show grey against a
  // bright sky.
  s.startColor = {0.55f, 0.55f, 0.55f, 0.7f};
  s.endColor = {0.7f, 0.7f, 0.7f, 0.0f};
  return s;
}

}  // namespace

void addGameParticlePresets(ParticlePresets& presets) {
  presets.add("confetti", confetti());
  presets.add("flame", flame());
  presets.add("lightning", lightning());
  presets.add("explosion", explosion());
  presets.add("snow", snow());
  presets.add("fire", fire());
  presets.add("smoke", smoke());
}

}  // namespace aloft
