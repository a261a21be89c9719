/*
 * Supplies the waveforms, filter and buffer tools that build clips as plain sample vectors.
 */
#include "platform/audio/synth.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace aloft {

float LowPass::run(float in, float cutoffHz, int rate) {
  // Deriving the step from the rate keeps the cutoff at the same pitch whatever the sample rate.
  const float a = 1.0f - std::exp(-glm::two_pi<float>() * cutoffHz / static_cast<float>(rate));
  state_ += a * (in - state_);
  return state_;
}

float triangle(float phase) {
  // Phase 0 gives -1, 0.25 gives 0 and 0.5 gives 1.
  return 2.0f * std::abs(2.0f * (phase - std::floor(phase + 0.5f))) - 1.0f;
}
float square(float phase) {
  return phase - std::floor(phase) < 0.5f ? 1.0f : -1.0f;
}

std::vector<float> silence(float seconds, int rate) {
  return std::vector<float>(static_cast<std::size_t>(seconds * static_cast<float>(rate)), 0.0f);
}

void makeLoop(std::vector<float>& s, float overlap, int rate) {
  const auto n = static_cast<std::size_t>(overlap * static_cast<float>(rate));
  // The faded head and tail must not overlap, so a clip shorter than two overlaps is left as it
  // is.
  if (n == 0 || n * 2 > s.size()) return;
  const std::size_t body = s.size() - n;
  for (std::size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    // With 10 samples and an overlap of 2, sample 0 becomes old sample 8, which naturally follows
    // sample 7, the new last one.
    s[i] = s[i] * t + s[body + i] * (1.0f - t);
  }
  s.resize(body);
}

void normalise(std::vector<float>& s, float peak) {
  float high = 0.0f;
  for (float v : s)
    high = std::max(high, std::abs(v));
  // Silence has no peak to scale by.
  if (high <= 0.0f) return;
  for (float& v : s)
    v *= peak / high;
}

float noteHz(int semitonesFromA4) {
  return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}

}  // namespace aloft
