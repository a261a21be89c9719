/*
 * Emits and ages the particles of an effect in world space, one step of game time at a time.
 * Play() resets the clock and releases the burst; after that each frame() runs simulate(), which
 * first moves living particles, then checks a one-shot's duration, then emits what the rate owes.
 * Where frames are not drawn the same path runs, but only a countdown in unseenLifeLeft_ stands in
 * for the particles, so isPlaying() still turns false with a delay. The particle count is capped
 * by maxParticles, which also sizes the storage.
 */
#include "platform/render/particle_effect.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/render/render_settings.h"

namespace aloft {

void ParticleEffect::describe(TypeBuilder<ParticleEffect>& type) {
  type.field("effect", &ParticleEffect::effect);
  type.field("playOnAwake", &ParticleEffect::playOnAwake);
  type.field("loop", &ParticleEffect::loop);
  type.field("duration", &ParticleEffect::duration);
  type.field("scale", &ParticleEffect::scale);
  type.field("maxParticles", &ParticleEffect::maxParticles);
  type.operation("Play", &ParticleEffect::Play);
  type.operation("Stop", &ParticleEffect::Stop);
}

// Room for every particle the effect may hold, made when the effect is made (with the scene), so
// switching it on in flight, and playing it again, never asks the heap.
ParticleEffect::ParticleEffect() {
  reserveParticles();
}

void ParticleEffect::created() {
  reserveParticles();  // the scene may have raised maxParticles
}

// emit() stops at maxParticles, so push_back stays inside this reservation as long as maxParticles
// is not raised after created(). A negative maximum counts as 0.
void ParticleEffect::reserveParticles() {
  particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
}

void ParticleEffect::activated() {
  drawables(world()).add(*this, drawSlot_);
  if (playOnAwake) Play();
}

void ParticleEffect::deactivated() {
  drawables(world()).remove(*this, drawSlot_);
  playing_ = false;
  Clear();
}

// Living particles from an earlier run are kept, so replaying adds to them and they still count
// towards maxParticles.
void ParticleEffect::Play() {
  playing_ = true;
  playTime_ = 0.0f;
  emitted_ = 0.0f;
  const RenderSettings& settings = renderSettings(world());
  // The burst is thinned like the rate and rounded to the nearest whole: at a share of 0.35 a
  // burst of 20 becomes 7 and a burst of 1 becomes 0.
  const int burst =
      static_cast<int>(std::lround(static_cast<float>(style().burst) * settings.particleShare()));
  if (settings.framesDrawn())
    emit(burst);
  else
    emitUnseen(burst);
}

void ParticleEffect::Stop() {
  playing_ = false;
}

void ParticleEffect::Clear() {
  particles_.clear();
  unseenLifeLeft_ = 0.0f;
}

void ParticleEffect::frame() {
  simulate(static_cast<float>(world().time().deltaTime()));
}

void ParticleEffect::simulate(float seconds) {
  if (seconds <= 0.0f) return;
  const RenderSettings& settings = renderSettings(world());
  const bool seen = settings.framesDrawn();
  if (seen) {
    move(seconds);
  } else {
    // Particles made while frames were drawn finish their lives unseen too.
    particles_.clear();
    unseenLifeLeft_ = std::max(0.0f, unseenLifeLeft_ - seconds);
  }
  if (!playing_) return;
  playTime_ += seconds;
  // The check comes before emission, so the step that reaches the duration emits nothing: with
  // duration 1 and steps of 0.25 s, three steps emit and the fourth stops.
  if (!loop && playTime_ >= duration) {
    playing_ = false;
    return;
  }
  emitted_ += style().rate * settings.particleShare() * seconds;
  // Only whole particles are emitted and the fraction is carried over. At a rate of 25, full share
  // and steps of 0.1 s, 2.5 are owed: 2 come out now, and the 0.5 left makes 3 next time.
  const int count = static_cast<int>(emitted_);
  emitted_ -= static_cast<float>(count);
  if (seen)
    emit(count);
  else
    emitUnseen(count);
}

void ParticleEffect::emitUnseen(int count) {
  // emit() gives each particle at most the style's full lifetime, so this is the longest the
  // newest one could live.
  if (count > 0 && maxParticles > 0) unseenLifeLeft_ = style().lifetime;
}

void ParticleEffect::move(float seconds) {
  const ParticleStyle& s = style();
  for (Particle& p : particles_) {
    p.age += seconds;
    p.velocity += s.gravity * scale * seconds;
    p.position += p.velocity * seconds;
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    p.size = glm::mix(s.startSize, s.endSize, t) * scale;
    p.color.w = glm::mix(s.startColor.w, s.endColor.w, t);
    // Confetti keeps the colour it was born with; only its alpha, set above, follows the style.
    if (!s.randomColors)
      p.color = glm::vec4(glm::mix(glm::vec3(s.startColor), glm::vec3(s.endColor), t), p.color.w);
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleEffect::emit(int count) {
  const ParticleStyle& s = style();
  Random& random = random_;
  const glm::vec3 origin = transform().position();
  const glm::vec3 forward = transform().forward();
  auto unitRandom = [&random] {
    // Uniform direction from two angles.
    const float z = random.range(-1.0f, 1.0f);
    const float a = random.range(0.0f, glm::two_pi<float>());
    // Radius of the unit sphere's circle at height z; rounding must not hand sqrt a negative
    // number. Drawing z evenly, rather than a polar angle, keeps directions from crowding at the
    // poles.
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return glm::vec3(r * std::cos(a), r * std::sin(a), z);
  };
  static const glm::vec4 confetti[] = {{0.95f, 0.25f, 0.3f, 1},
                                       {0.2f, 0.7f, 0.95f, 1},
                                       {0.98f, 0.85f, 0.2f, 1},
                                       {0.4f, 0.85f, 0.35f, 1},
                                       {0.8f, 0.4f, 0.95f, 1}};
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    p.position = origin + unitRandom() * s.emitRadius * scale * random.range(0.0f, 1.0f);
    // The small offset keeps normalize from a zero vector when the random direction cancels the
    // forward one, as an exact opposite would at a spread of 0.5.
    const glm::vec3 direction = glm::normalize(glm::mix(forward, unitRandom(), s.spread) + 1e-6f);
    p.velocity = direction * s.speed * scale * random.range(0.6f, 1.0f);
    p.lifetime = s.lifetime * random.range(0.7f, 1.0f);
    p.size = s.startSize * scale;
    p.color = s.randomColors ? confetti[random.range(0, 5)] : s.startColor;
    particles_.push_back(p);
  }
}

bool FieldCodec<ParticlePreset>::read(const Json& j, ParticlePreset& out, LoadContext& ctx) {
  const ParticlePresets& presets = ctx.registry().contentOrBuiltIn<ParticlePresets>();
  std::size_t index = 0;
  if (!readContentName(j, index, ctx, presets)) return false;
  out = {presets.at(index).name, presets.at(index).value};
  return true;
}

}  // namespace aloft
