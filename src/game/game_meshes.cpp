/*
 * Builds the game's shapes from simple solids, each placed by a position, a size and sometimes a
 * turn in degrees. addGameMeshes files one builder function under each name, and a builder fills
 * the MeshBuilder it is given. The terrain differs: it is a grid of heights from terrainHeight,
 * coloured by height, flatness and sine patterns. Nothing is random, so a shape comes out the same
 * each time.
 */
#include "game/game_meshes.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

#include "game/landform_meshes.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"

namespace aloft {

namespace {

const glm::vec4 kWhite{1.0f};

void addAeroplane(MeshBuilder& b) {
  const glm::vec4 body{0.95f, 0.95f, 0.97f, 1};
  const glm::vec4 trim{0.85f, 0.15f, 0.12f, 1};
  const glm::vec4 glass{0.2f, 0.35f, 0.55f, 1};
  const glm::vec4 dark{0.15f, 0.15f, 0.17f, 1};
  // The quarter turn about X lays the tubes along Z. This one spans z -0.35 to 0.45 and the tail
  // -0.595 to -0.345, so they overlap by 0.005 and leave no gap.
  b.tube(place({0, 0, 0.05f}, {0.14f, 0.8f, 0.14f}, {90, 0, 0}), body, 0.5f, 0.35f);
  b.tube(place({0, 0, -0.47f}, {0.14f, 0.25f, 0.14f}, {90, 0, 0}), body, 0.3f, 0.5f);
  b.sphere(place({0, 0, 0.45f}, {0.14f, 0.14f, 0.1f}), trim);
  b.sphere(place({0, 0.06f, 0.18f}, {0.1f, 0.08f, 0.22f}), glass);
  b.box(place({0, 0, 0.1f}, {1.1f, 0.025f, 0.16f}), body);
  // The stripes' top lies at 0.016, over the wing's 0.0125, so the two colours don't flicker
  // through each other.
  b.box(place({0.5f, 0.002f, 0.1f}, {0.1f, 0.028f, 0.162f}), trim);
  b.box(place({-0.5f, 0.002f, 0.1f}, {0.1f, 0.028f, 0.162f}), trim);
  b.box(place({0, 0, -0.52f}, {0.4f, 0.02f, 0.1f}), body);
  b.box(place({0, 0.1f, -0.52f}, {0.02f, 0.2f, 0.12f}), trim);
  b.box(place({0, 0, 0.51f}, {0.5f, 0.03f, 0.012f}), dark);
  b.tube(place({0.12f, -0.13f, 0.15f}, {0.015f, 0.12f, 0.015f}), dark, 0.5f, 0.5f, 8);
  b.tube(place({-0.12f, -0.13f, 0.15f}, {0.015f, 0.12f, 0.015f}), dark, 0.5f, 0.5f, 8);
  // Turned about Z so the axle runs along X. The wheel's radius is 0.03, which puts the
  // aeroplane's lowest point at y = -0.22.
  b.tube(place({0.12f, -0.19f, 0.15f}, {0.02f, 0.06f, 0.06f}, {0, 0, 90}), dark, 0.5f, 0.5f, 12);
  b.tube(place({-0.12f, -0.19f, 0.15f}, {0.02f, 0.06f, 0.06f}, {0, 0, 90}), dark, 0.5f, 0.5f, 12);
}

float smoothNoise(float x, float z) {
  // A few octaves of sines: rolling, deterministic and cheap.
  return 0.5f * std::sin(x * 6.1f + 1.3f) * std::cos(z * 5.3f - 0.7f) +
         0.25f * std::sin(x * 13.7f - z * 11.9f + 2.1f) + 0.12f * std::cos(x * 29.3f + z * 23.1f);
}

void addTerrain(MeshBuilder& b) {
  b.heightField(128, terrainHeight, [](float x, float z, float flatness) {
    const glm::vec4 grass{0.33f, 0.58f, 0.25f, 1};
    const glm::vec4 meadow{0.52f, 0.68f, 0.32f, 1};
    const glm::vec4 rock{0.55f, 0.52f, 0.48f, 1};
    const glm::vec4 snow{0.95f, 0.96f, 0.98f, 1};
    const glm::vec4 dry{0.62f, 0.63f, 0.36f, 1};
    const glm::vec4 woodland{0.22f, 0.44f, 0.2f, 1};
    const float h = terrainHeight(x, z);
    // Shading a few kilometres across, and fields about one across: dry ones and dark woodland.
    const float patch = 0.5f + 0.5f * std::sin(x * 40.0f + std::sin(z * 31.0f) * 2.0f);
    const float fields = std::sin(x * 118.0f + 0.7f) * std::sin(z * 97.0f - 1.1f) +
                         0.5f * std::sin((x + z) * 173.0f + 0.4f);
    glm::vec4 c = glm::mix(grass, meadow, patch * 0.6f);
    // Each mix paints over the ones before, so their order matters. A positive fields value gives
    // dry ground and a negative one woodland, never both: 0.5 gives a dry share of 0.4.
    c = glm::mix(c, dry, std::clamp(fields * 0.8f, 0.0f, 0.55f));
    c = glm::mix(c, woodland, std::clamp(-fields * 0.8f, 0.0f, 0.5f));
    // Rock starts where flatness drops below 0.93 and is full at about 0.76.
    c = glm::mix(c, rock, std::clamp((0.93f - flatness) * 6.0f, 0.0f, 1.0f));
    // Snow starts at height 0.045 and is full at about 0.062, just under the 0.067 that
    // terrainHeight can reach; change them together.
    return glm::mix(c, snow, std::clamp((h - 0.045f) * 60.0f, 0.0f, 1.0f));
  });
}

void addRunway(MeshBuilder& b) {
  const glm::vec4 asphalt{0.2f, 0.2f, 0.22f, 1};
  b.box(place({0, -0.005f, 0}, {1.0f, 0.01f, 1.0f}), asphalt);
  // Centre-line dashes and threshold bars, just proud of the surface.
  for (int i = 0; i < 12; ++i)
    b.box(place({0, 0.001f, -0.42f + i * 0.075f}, {0.02f, 0.01f, 0.035f}), kWhite);
  // Bars at both ends cover 0.45 to 0.49 from the middle, clear of the dashes, which stop by 0.44.
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 6; ++i)
      b.box(place({-0.35f + i * 0.14f, 0.001f, side * 0.47f}, {0.06f, 0.01f, 0.04f}), kWhite);
}

void addTree(MeshBuilder& b) {
  b.tube(place({0, 0.15f, 0}, {0.12f, 0.3f, 0.12f}), {0.45f, 0.3f, 0.18f, 1}, 0.5f, 0.4f, 8);
  b.tube(place({0, 0.5f, 0}, {0.7f, 0.5f, 0.7f}), {0.18f, 0.45f, 0.2f, 1}, 0.5f, 0.0f, 12);
  b.tube(place({0, 0.78f, 0}, {0.5f, 0.4f, 0.5f}), {0.2f, 0.5f, 0.22f, 1}, 0.5f, 0.0f, 12);
}

void addBuilding(MeshBuilder& b) {
  b.box(place({0, 0.5f, 0}, {1, 1, 1}), {0.82f, 0.8f, 0.76f, 1});
  const glm::vec4 window{0.25f, 0.35f, 0.5f, 1};
  for (int floor = 0; floor < 4; ++floor)
    for (int column = 0; column < 3; ++column)
      for (int side = -1; side <= 1; side += 2) {
        const float y = 0.15f + floor * 0.22f;
        const float x = -0.3f + column * 0.3f;
        // The pane stands 0.006 out from the wall at 0.5, so it isn't hidden in it. The second box
        // swaps x and z for the other pair of walls.
        b.box(place({x, y, side * 0.501f}, {0.16f, 0.12f, 0.01f}), window);
        b.box(place({side * 0.501f, y, x}, {0.01f, 0.12f, 0.16f}), window);
      }
  b.box(place({0, 1.02f, 0}, {1.04f, 0.04f, 1.04f}), {0.5f, 0.48f, 0.46f, 1});
}

void addFuselage(MeshBuilder& b) {  // along +Z, 1 long
  b.tube(place({0, 0, 0.1f}, {0.2f, 0.8f, 0.2f}, {90, 0, 0}), kWhite, 0.5f, 0.3f);
  b.sphere(place({0, 0, 0.5f}, {0.2f, 0.2f, 0.15f}), kWhite);
}

void addWing(MeshBuilder& b) {  // along X, 1 wide
  b.box(place({0, 0, 0}, {1, 0.04f, 0.2f}), kWhite);
}

void addRotor(MeshBuilder& b) {  // two blades in the XZ plane
  b.box(place({0, 0, 0}, {1, 0.01f, 0.06f}), kWhite);
  b.box(place({0, 0, 0}, {0.06f, 0.01f, 1}), kWhite);
  b.tube(place({0, 0, 0}, {0.08f, 0.04f, 0.08f}), kWhite, 0.5f, 0.5f, 10);
}

void addRing(MeshBuilder& b) {  // a hoop in the XY plane (fly through along Z)
  b.torus(glm::mat4(1.0f), kWhite, 0.45f, 0.05f);
}

void addBalloon(MeshBuilder& b) {
  b.sphere(place({0, 0.15f, 0}, {0.7f, 0.85f, 0.7f}), kWhite);
  b.tube(place({0, -0.35f, 0}, {0.01f, 0.4f, 0.01f}), {0.9f, 0.9f, 0.9f, 1}, 0.5f, 0.5f, 6);
}

}  // namespace

float terrainHeight(float x, float z) {
  // Flat around the middle (where the runway lies), rising into hills towards the edges.
  const float r = std::sqrt(x * x + z * z);
  // Zero up to r = 0.08 and 1 from about 0.41; squared below, so the hills start without a kink.
  const float rise = std::clamp((r - 0.08f) * 3.0f, 0.0f, 1.0f);
  // The noise stays within ±0.87, so the last factor runs from -0.07 to 1.67 and the height from
  // about -0.003 to 0.067.
  return 0.04f * rise * rise * (0.8f + smoothNoise(x, z));
}

void addGameMeshes(MeshShapes& shapes) {
  shapes.add("fuselage", addFuselage);
  shapes.add("wing", addWing);
  shapes.add("rotor", addRotor);
  shapes.add("runway", addRunway);  // 1 x 1 strip with markings, facing up, lies along Z
  shapes.add("ring", addRing);
  shapes.add("balloon", addBalloon);
  shapes.add("tree", addTree);
  shapes.add("building", addBuilding);
  shapes.add("terrain", addTerrain);      // rolling ground with a flat middle for the runway
  shapes.add("aeroplane", addAeroplane);  // a whole small aeroplane, nose along +Z, 1 long
  addLandformMeshes(shapes);
}

}  // namespace aloft
