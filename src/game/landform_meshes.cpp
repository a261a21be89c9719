#include "game/landform_meshes.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"

namespace aloft {

namespace {

// Cells per side. Every peak in view draws all of its cells, and the software renderer pays for
// each vertex: enough for ridges a few cells wide on the largest peak, and fewer on the smooth
// shapes.
constexpr int kPeakCells = 32;
constexpr int kHillCells = 20;
// The ground's cells stay small: a scrape along it at a coarser grid met its edges as a crash.
constexpr int kSnowfieldCells = 64;

// Value noise: a random value at each whole point, blended smoothly between them.
float lattice(int x, int z) {
  std::uint32_t h =
      static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(z) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

float valueNoise(float x, float z) {
  const float fx = std::floor(x), fz = std::floor(z);
  const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
  const float tx = x - fx, tz = z - fz;
  const float sx = tx * tx * (3.0f - 2.0f * tx), sz = tz * tz * (3.0f - 2.0f * tz);
  const float a = glm::mix(lattice(ix, iz), lattice(ix + 1, iz), sx);
  const float b = glm::mix(lattice(ix, iz + 1), lattice(ix + 1, iz + 1), sx);
  return glm::mix(a, b, sz);
}

// Ridged noise, 0..1: sharp crests where the plain noise crosses its middle, as rock ridges are.
float ridges(float x, float z) {
  float sum = 0.0f, weight = 0.5f, total = 0.0f;
  for (int octave = 0; octave < 4; ++octave) {
    const float n = 1.0f - std::abs(valueNoise(x, z) * 2.0f - 1.0f);
    sum += n * n * weight;
    total += weight;
    x = x * 2.03f + 17.1f;
    z = z * 2.03f - 9.7f;
    weight *= 0.5f;
  }
  return sum / total;
}

float fbm(float x, float z) {
  return 0.6f * valueNoise(x, z) + 0.3f * valueNoise(x * 2.1f + 5.2f, z * 2.1f) +
         0.1f * valueNoise(x * 4.3f, z * 4.3f + 3.3f);
}

// 0 at the centre, 1 at the round base.
float radius(float x, float z) {
  return std::sqrt(x * x + z * z) * 2.0f;
}

// The peak's shape below the cone: concave flanks carved into spurs and gullies that run down
// from the top, twisting a little as they go.
float carved(float base, float r, float x, float z) {
  const float angle = std::atan2(z, x) + r * 1.3f;
  const float along =
      ridges(std::cos(angle) * 2.2f + 3.0f + r * 0.8f, std::sin(angle) * 2.2f + r * 4.5f);
  const float rough = fbm(x * 9.0f, z * 9.0f);
  const float cut = std::clamp(r * 3.0f, 0.0f, 1.0f);  // the very top stays whole
  return base * (1.0f - cut * (0.42f * (1.0f - along) + 0.12f * rough));
}

glm::vec4 shadeSnow(float flatness, float height, float drift) {
  // Well below white: under a bright winter sky and sun (light of about 1.4) this is white on flat
  // ground and slopes facing the sun, and grey-blue on those facing away.
  const glm::vec4 lit{0.74f, 0.76f, 0.79f, 1};
  const glm::vec4 shade{0.5f, 0.56f, 0.68f, 1};  // snow in its own shadow goes blue
  const float steep = std::clamp((0.97f - flatness) * 3.5f, 0.0f, 1.0f);
  const float low = std::clamp(0.35f - height, 0.0f, 0.35f);
  return glm::mix(lit, shade, std::clamp(0.7f * steep + 0.5f * low + 0.35f * drift, 0.0f, 1.0f));
}

glm::vec4 mountainColour(float x, float z, float flatness, float height) {
  const glm::vec4 darkRock{0.33f, 0.33f, 0.36f, 1};
  const glm::vec4 paleRock{0.56f, 0.55f, 0.53f, 1};
  const glm::vec4 scree{0.62f, 0.6f, 0.56f, 1};
  const float grain = fbm(x * 14.0f + 2.0f, z * 14.0f);
  // Cliffs are dark, ledges pale, and loose stone gathers at the foot.
  glm::vec4 rock =
      glm::mix(darkRock, paleRock, std::clamp(flatness * 1.4f - 0.35f + grain * 0.3f, 0.0f, 1.0f));
  rock = glm::mix(rock, scree, std::clamp((0.12f - height) * 6.0f, 0.0f, 0.6f));
  // Snow lies above a ragged line, and lower down on the ledges flat enough to hold it.
  const float line =
      0.5f + 0.16f * (grain - 0.5f) - 0.35f * std::clamp(flatness - 0.75f, 0.0f, 1.0f);
  const float snowy = std::clamp((height - line) * 9.0f, 0.0f, 1.0f);
  return glm::mix(rock, shadeSnow(flatness, 1.0f, grain), snowy);
}

void addMountain(MeshBuilder& b) {
  b.heightField(kPeakCells, mountainHeight, [](float x, float z, float flatness) {
    return mountainColour(x, z, flatness, mountainHeight(x, z));
  });
}

void addSummit(MeshBuilder& b) {
  b.heightField(kPeakCells, summitHeight, [](float x, float z, float flatness) {
    return mountainColour(x, z, flatness, summitHeight(x, z));
  });
}

void addSnowHill(MeshBuilder& b) {
  b.heightField(kHillCells, snowHillHeight, [](float x, float z, float flatness) {
    return shadeSnow(flatness, snowHillHeight(x, z), fbm(x * 6.0f, z * 6.0f));
  });
}

void addSnowfield(MeshBuilder& b) {
  b.heightField(
      kSnowfieldCells, [](float, float) { return 0.0f; },
      [](float x, float z, float) {
        // Drifts about a kilometre across on ground eleven wide: broad bands of light and shade.
        const float drift = fbm(x * 11.0f, z * 11.0f + std::sin(x * 20.0f) * 0.3f);
        return shadeSnow(1.0f, 0.35f, std::clamp((drift - 0.3f) * 2.5f, 0.0f, 1.0f));
      });
}

}  // namespace

float mountainHeight(float x, float z) {
  const float r = radius(x, z);
  if (r >= 1.0f) return 0.0f;
  return carved(std::pow(1.0f - r, 1.45f), r, x, z);
}

float summitHeight(float x, float z) {
  constexpr float kTop = 0.3f;  // of the radius, flat
  const float r = radius(x, z);
  if (r >= 1.0f) return 0.0f;
  if (r <= kTop) return 1.0f;
  const float base = std::pow((1.0f - r) / (1.0f - kTop), 1.45f);
  const float edge = std::clamp((r - kTop) * 6.0f, 0.0f, 1.0f);  // the rim stays whole
  return glm::mix(base, carved(base, r, x, z), edge);
}

float snowHillHeight(float x, float z) {
  const float r = radius(x, z);
  if (r >= 1.0f) return 0.0f;
  const float dome = (1.0f - r * r) * (1.0f - r * r);
  return dome * (0.85f + 0.15f * fbm(x * 5.0f + 1.0f, z * 5.0f));
}

void addLandformMeshes(MeshShapes& shapes) {
  shapes.add("mountain", addMountain);
  shapes.add("summit", addSummit);
  shapes.add("snow hill", addSnowHill);
  shapes.add("snowfield", addSnowfield);
}

}  // namespace aloft
