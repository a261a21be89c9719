#pragma once
// What clip recipes are made of: oscillators, noise, a filter and envelopes helpers. Every recipe
// is deterministic, so every run synthesises the same sounds.

#include <cstdint>
#include <vector>

namespace aloft {

// A small deterministic noise source, -1..1.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  float next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }

 private:
  std::uint32_t state_;
};

// A one-pole low-pass filter.
class LowPass {
 public:
  float run(float in, float cutoffHz, int rate);

 private:
  float state_ = 0.0f;
};

float triangle(float phase);  // -1..1 over each whole cycle of `phase`
float square(float phase);
std::vector<float> silence(float seconds, int rate);
// Blends the last `overlap` seconds into the start, then drops them: the loop joins smoothly.
void makeLoop(std::vector<float>& samples, float overlap, int rate);
// Scales the samples so the loudest reaches `peak`.
void normalise(std::vector<float>& samples, float peak);
float noteHz(int semitonesFromA4);

}  // namespace aloft
