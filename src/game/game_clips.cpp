/*
 * Makes the game's sounds and music by calculation, with no recordings. Each recipe takes a sample
 * rate, fills a buffer sample by sample from sines, simple waves and filtered noise shaped by
 * decaying exponentials, and sets its level with normalise() as the last step. addGameClips()
 * enters the recipes under their names, each with its length in seconds.
 */
#include "game/game_clips.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/audio/audio_clip.h"
#include "platform/audio/synth.h"

namespace aloft {

namespace {

constexpr float kTwoPi = glm::two_pi<float>();
// Each clip's length, shared by its recipe and the table, so a run without a sound device knows
// when a clip ends without making it.
constexpr float kEngineSeconds = 1.0f;
constexpr float kWindSeconds = 3.0f;
constexpr float kPopSeconds = 0.18f;
constexpr float kCoinSeconds = 0.4f;
constexpr float kFireSeconds = 2.0f;
constexpr float kExplosionSeconds = 1.6f;
constexpr float kClickSeconds = 0.04f;
constexpr float kMenuBpm = 100.0f;
constexpr float kLevelBpm = 128.0f;
constexpr int kBeatsPerChord = 4;

// Four chords of `kBeatsPerChord` beats.
float musicSeconds(float bpm) {
  const float beat = 60.0f / bpm;
  // At 100 beats a minute a beat is 0.6 s, so the loop lasts 0.6 * 4 * 4 = 9.6 s; at 128 it lasts
  // 7.5 s.
  return beat * kBeatsPerChord * 4.0f;
}

std::vector<float> engine(int rate) {
  // Whole cycles per second in every partial, so one second loops seamlessly.
  std::vector<float> s = silence(kEngineSeconds, rate);
  Noise noise(7);
  LowPass rumble;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    float v = 0.0f;
    const std::array<float, 5> weights = {1.0f, 0.6f, 0.35f, 0.2f, 0.1f};
    for (std::size_t h = 0; h < weights.size(); ++h)
      v += weights[h] * std::sin(kTwoPi * 40.0f * static_cast<float>(h + 1) * t);
    v *= 0.8f + 0.2f * std::sin(kTwoPi * 8.0f * t);  // the firing pulse
    v += 0.3f * rumble.run(noise.next(), 300.0f, rate);
    s[i] = v;
  }
  normalise(s, 0.6f);
  return s;
}

std::vector<float> filteredNoiseLoop(int rate, std::uint32_t seed, float seconds, float cutoff,
                                     float wobbleHz, bool crackle) {
  // The extra half second is the 0.5 s handed to makeLoop() below; change the two together.
  std::vector<float> s = silence(seconds + 0.5f, rate);
  Noise noise(seed);
  LowPass filter;
  LowPass second;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    // The cutoff swells and sinks by 60%: between 200 and 800 Hz for the wind's 500, and between
    // 360 and 1440 Hz for the fire's 900.
    const float c = cutoff * (1.0f + 0.6f * std::sin(kTwoPi * wobbleHz * t));
    float v = second.run(filter.run(noise.next(), c, rate), c, rate);
    // Rare single-sample spikes, added after the filters so that they stay sharp. The second draw
    // gives each its own size and sign.
    if (crackle && noise.next() > 0.9985f) v += noise.next() * 0.8f;
    s[i] = v;
  }
  makeLoop(s, 0.5f, rate);
  normalise(s, 0.5f);
  return s;
}

std::vector<float> pop(int rate) {
  std::vector<float> s = silence(kPopSeconds, rate);
  Noise noise(11);
  float phase = 0.0f;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    const float f = 700.0f * std::exp(-t * 14.0f) + 150.0f;
    // The pitch falls from 850 Hz towards 150, so the phase, in cycles, is summed step by step;
    // multiplying the changing frequency by the time would bend the pitch wrongly.
    phase += f / static_cast<float>(rate);
    s[i] = (std::sin(kTwoPi * phase) + 0.5f * noise.next() * std::exp(-t * 80.0f)) *
           std::exp(-t * 25.0f);
  }
  normalise(s, 0.8f);
  return s;
}

std::vector<float> coin(int rate) {
  std::vector<float> s = silence(kCoinSeconds, rate);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    const float f = t < 0.08f ? 988.0f : 1319.0f;  // two notes, a fourth apart
    // Time since the current note began, so the second note starts at full strength instead of
    // carrying on the first one's decay.
    const float since = t < 0.08f ? t : t - 0.08f;
    s[i] = 0.5f * square(f * t) * std::exp(-since * 9.0f) * std::min(1.0f, t * 400.0f);
  }
  normalise(s, 0.6f);
  return s;
}

std::vector<float> explosion(int rate) {
  std::vector<float> s = silence(kExplosionSeconds, rate);
  Noise noise(23);
  LowPass filter;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    // The blast starts bright, at about 3080 Hz, and dulls to a rumble as the cutoff sinks towards
    // 80 Hz.
    const float cutoff = 3000.0f * std::exp(-t * 3.0f) + 80.0f;
    s[i] =
        filter.run(noise.next(), cutoff, rate) * std::exp(-t * 2.5f) * std::min(1.0f, t * 200.0f);
  }
  normalise(s, 0.9f);
  return s;
}

std::vector<float> click(int rate) {
  std::vector<float> s = silence(kClickSeconds, rate);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    // By the end of the 0.04 s the decay has brought the tone below 1% of its start, so the cut is
    // not heard.
    s[i] = std::sin(kTwoPi * 1800.0f * t) * std::exp(-t * 120.0f);
  }
  normalise(s, 0.5f);
  return s;
}

// A four-chord loop: arpeggiated triangle lead over a bass, `beats` per chord.
std::vector<float> music(int rate, const std::array<std::array<int, 3>, 4>& chords, float bpm,
                         bool drums) {
  const float beat = 60.0f / bpm;
  const int beatsPerChord = kBeatsPerChord;
  std::vector<float> s = silence(musicSeconds(bpm), rate);
  Noise noise(5);
  const float eighth = beat * 0.5f;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    const auto chord = static_cast<std::size_t>(t / (beat * beatsPerChord)) % 4;
    const auto step = static_cast<std::size_t>(t / eighth);
    const float inStep = t - static_cast<float>(step) * eighth;
    // The lead climbs the chord's three notes, then the same three an octave higher: over {0, 3,
    // 7} steps 0 to 5 play 0, 3, 7, 12, 15, 19. Steps run on across chord changes, eight to a
    // chord, so the second chord enters at step 8, on its third note.
    const int lead = chords[chord][step % 3] + ((step / 3) % 2 == 1 ? 12 : 0);
    float v = 0.35f * triangle(noteHz(lead) * t) * std::exp(-inStep * 6.0f);
    const float inBeat = std::fmod(t, beat);
    v += 0.4f * std::sin(kTwoPi * noteHz(chords[chord][0] - 24) * t) * std::exp(-inBeat * 2.0f);
    if (drums) {
      // A drum on each beat, its sine sliding from 150 Hz down towards 50; the noise below adds a
      // short tick on each eighth.
      v += 0.5f * std::sin(kTwoPi * (50.0f + 100.0f * std::exp(-inBeat * 30.0f)) * inBeat) *
           std::exp(-inBeat * 12.0f);
      const float inEighth = std::fmod(t, eighth);
      v += 0.08f * noise.next() * std::exp(-inEighth * 60.0f);
    }
    s[i] = v;
  }
  normalise(s, 0.5f);
  return s;
}

}  // namespace

void addGameClips(ClipRecipes& recipes) {
  recipes.add("engine", {engine, kEngineSeconds});
  recipes.add("wind", {[](int rate) {
                         return filteredNoiseLoop(rate, 3, kWindSeconds, 500.0f, 0.33f, false);
                       },
                       kWindSeconds});
  recipes.add("pop", {pop, kPopSeconds});
  recipes.add("coin", {coin, kCoinSeconds});
  recipes.add("fire", {[](int rate) {
                         return filteredNoiseLoop(rate, 17, kFireSeconds, 900.0f, 1.5f, true);
                       },
                       kFireSeconds});
  recipes.add("explosion", {explosion, kExplosionSeconds});
  recipes.add("click", {click, kClickSeconds});
  // Semitones from A4: C major, A minor, F major, G major.
  recipes.add(
      "menu-music",
      {[](int rate) {
         return music(rate, {{{-9, -5, -2}, {0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}}}, kMenuBpm, false);
       },
       musicSeconds(kMenuBpm)});
  recipes.add(
      "level-music",
      {[](int rate) {
         // The menu's four chords in another order: A minor, F major, C major, G major.
         return music(rate, {{{0, 3, 7}, {-4, 0, 3}, {-9, -5, -2}, {-2, 2, 5}}}, kLevelBpm, true);
       },
       musicSeconds(kLevelBpm)});
}

}  // namespace aloft
