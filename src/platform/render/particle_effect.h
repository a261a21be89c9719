#pragma once
// A particle effect: a preset (how it emits and moves; the game names its presets in the world's
// table) that emits and moves simple particles in world space, in game time. The renderer draws
// each one as a camera-facing quad of its colour and size.
//
// Looping effects emit for as long as they play; one-shot effects emit for `duration` seconds and
// stop playing once the last particle has died. Where no frame is drawn the effect keeps only its
// clock: it plays and stops as it would, but makes and moves no particles (nothing in the game
// depends on them).

#include <glm/glm.hpp>

#include <string_view>
#include <vector>

#include "platform/core/content_table.h"
#include "platform/core/field_helpers.h"
#include "platform/core/random.h"
#include "platform/render/drawables.h"

namespace aloft {

struct Particle {
  glm::vec3 position{0.0f};  // world, metres
  glm::vec3 velocity{0.0f};  // metres per second
  glm::vec4 color{1.0f};
  float size = 0.1f;      // metres across
  float age = 0.0f;       // seconds
  float lifetime = 1.0f;  // seconds
};

// How a preset emits and moves its particles.
struct ParticleStyle {
  float rate = 20.0f;       // particles per second
  int burst = 0;            // particles emitted at once on Play
  float lifetime = 1.5f;    // seconds
  float speed = 1.0f;       // metres per second at birth
  float spread = 1.0f;      // 0: along the object's forward axis; 1: every direction
  glm::vec3 gravity{0.0f};  // metres per second²
  float startSize = 0.3f;
  float endSize = 0.3f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float emitRadius = 0.0f;    // particles start anywhere in this sphere around the object
  bool randomColors = false;  // confetti: each particle a bright colour of its own
  bool additive = false;      // flames glow: drawn added onto what is behind
};

// Every preset scene files may name; the game fills it.
class ParticlePresets : public ContentTable<ParticleStyle> {};

// A preset as a field holds it: its name in the table and a copy of its style.
struct ParticlePreset {
  std::string_view name;  // "" for the default style
  ParticleStyle style;
};

class ParticleEffect : public Behaviour {
 public:
  static void describe(TypeBuilder<ParticleEffect>& type);

  ParticleEffect();

  ParticlePreset effect;
  bool playOnAwake = true;
  bool loop = true;
  float duration = 1.0f;  // seconds of emission for one-shot effects
  float scale = 1.0f;     // multiplies sizes, speeds and radius
  int maxParticles = 500;

  void Play();
  void Stop();  // stops emitting; living particles finish their lives
  void Clear();
  bool isPlaying() const { return playing_ || !particles_.empty() || unseenLifeLeft_ > 0.0f; }
  bool isEmitting() const { return playing_; }
  const std::vector<Particle>& particles() const { return particles_; }
  const ParticleStyle& style() const { return effect.style; }

  void created() override;
  void activated() override;
  void deactivated() override;
  void frame() override;

  // Moves and emits for `seconds` of game time (frame() calls it with the frame time).
  void simulate(float seconds);

 private:
  friend class Drawables;
  Drawables::Slot drawSlot_;
  void emit(int count);
  void reserveParticles();
  void move(float seconds);
  // Unseen: how long particles made now would live, without making them.
  void emitUnseen(int count);

  std::vector<Particle> particles_;
  bool playing_ = false;
  float emitted_ = 0.0f;         // fraction of a particle owed by the rate
  float playTime_ = 0.0f;        // seconds since Play
  float unseenLifeLeft_ = 0.0f;  // unseen: seconds until the last particle not made would die
  Random random_;                // its own, so effects never shift the game's random sequence
};

template <>
struct FieldCodec<ParticlePreset> {
  static std::string kind() { return "particle effect"; }
  static bool read(const Json& j, ParticlePreset& out, LoadContext& ctx);
};

}  // namespace aloft
