#include "platform/render/mesh.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <functional>

namespace aloft {

namespace {

constexpr float kPi = glm::pi<float>();

// Adds shapes into one mesh, each placed by a matrix and given a colour.
class MeshBuilder {
 public:
  MeshData take() { return std::move(mesh_); }

  void vertex(const glm::mat4& m, glm::vec3 p, glm::vec3 n, glm::vec4 c) {
    mesh_.positions.push_back(glm::vec3(m * glm::vec4(p, 1.0f)));
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    mesh_.normals.push_back(glm::normalize(normalMatrix * n));
    mesh_.colors.push_back(c);
  }
  std::uint32_t next() const { return static_cast<std::uint32_t>(mesh_.positions.size()); }
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }

  void box(const glm::mat4& m, glm::vec4 colour) {
    static const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                         {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const glm::vec3& n : normals) {
      // Two axes spanning the face, ordered so the winding faces outwards.
      const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
      const glm::vec3 v = glm::cross(n, u);
      const std::uint32_t base = next();
      for (int i = 0; i < 4; ++i) {
        const float su = (i == 1 || i == 2) ? 0.5f : -0.5f;
        const float sv = (i >= 2) ? 0.5f : -0.5f;
        vertex(m, n * 0.5f + u * su + v * sv, n, colour);
      }
      quad(base);
    }
  }

  // Unit sphere (radius 0.5) squashed or stretched by the matrix.
  void sphere(const glm::mat4& m, glm::vec4 colour, int rings = 12, int segments = 20) {
    const std::uint32_t base = next();
    for (int r = 0; r <= rings; ++r) {
      const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
      for (int s = 0; s <= segments; ++s) {
        const float theta = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi),
                          std::sin(phi) * std::sin(theta));
        vertex(m, n * 0.5f, n, colour);
      }
    }
    grid(base, rings, segments);
  }

  // Tube along Y from -0.5 to 0.5 with radii at the bottom and top, capped.
  void tube(const glm::mat4& m, glm::vec4 colour, float bottom, float top, int segments = 20,
            bool caps = true) {
    const std::uint32_t base = next();
    const float slope = bottom - top;
    for (int y = 0; y <= 1; ++y) {
      const float radius = y == 0 ? bottom : top;
      for (int s = 0; s <= segments; ++s) {
        const float theta = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const glm::vec3 dir(std::cos(theta), 0.0f, std::sin(theta));
        vertex(m, dir * radius + glm::vec3(0, y - 0.5f, 0),
               glm::normalize(dir + glm::vec3(0, slope, 0)), colour);
      }
    }
    grid(base, 1, segments);
    if (!caps) return;
    disc(m, colour, bottom, -0.5f, false, segments);
    disc(m, colour, top, 0.5f, true, segments);
  }

  void disc(const glm::mat4& m, glm::vec4 colour, float radius, float y, bool up, int segments) {
    if (radius <= 0.0f) return;
    const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
    const std::uint32_t centre = next();
    vertex(m, {0, y, 0}, n, colour);
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      vertex(m, {std::cos(theta) * radius, y, std::sin(theta) * radius}, n, colour);
    }
    for (int s = 0; s < segments; ++s) {
      const auto a = centre + 1 + static_cast<std::uint32_t>(s);
      if (up)
        triangle(centre, a + 1, a);
      else
        triangle(centre, a, a + 1);
    }
  }

  void torus(const glm::mat4& m, glm::vec4 colour, float major, float minor, int rings = 32,
             int sides = 10) {
    const std::uint32_t base = next();
    for (int r = 0; r <= rings; ++r) {
      const float u = 2.0f * kPi * static_cast<float>(r) / static_cast<float>(rings);
      for (int s = 0; s <= sides; ++s) {
        const float v = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(sides);
        const glm::vec3 centre(std::cos(u) * major, std::sin(u) * major, 0.0f);
        const glm::vec3 n(std::cos(u) * std::cos(v), std::sin(u) * std::cos(v), std::sin(v));
        vertex(m, centre + n * minor, n, colour);
      }
    }
    grid(base, rings, sides, true);
  }

  // A height field over [-0.5, 0.5]² in X and Z, coloured by height and slope.
  void heightField(int cells, const std::function<float(float, float)>& height,
                   const std::function<glm::vec4(float, float, float)>& colour) {
    const std::uint32_t base = next();
    const float step = 1.0f / static_cast<float>(cells);
    for (int iz = 0; iz <= cells; ++iz) {
      for (int ix = 0; ix <= cells; ++ix) {
        const float x = -0.5f + ix * step;
        const float z = -0.5f + iz * step;
        const float h = height(x, z);
        const float dx = height(x + step, z) - height(x - step, z);
        const float dz = height(x, z + step) - height(x, z - step);
        const glm::vec3 n = glm::normalize(glm::vec3(-dx, 2.0f * step, -dz));
        vertex(glm::mat4(1.0f), {x, h, z}, n, colour(x, z, n.y));
      }
    }
    for (int iz = 0; iz < cells; ++iz) {
      for (int ix = 0; ix < cells; ++ix) {
        const auto a = base + static_cast<std::uint32_t>(iz * (cells + 1) + ix);
        const auto b = a + 1;
        const auto c = a + static_cast<std::uint32_t>(cells + 1);
        const auto d = c + 1;
        triangle(a, c, b);
        triangle(b, c, d);
      }
    }
  }

 private:
  void quad(std::uint32_t base) {
    triangle(base, base + 1, base + 2);
    triangle(base, base + 2, base + 3);
  }
  // Triangles of a (rows+1) x (columns+1) vertex grid; `flip` reverses their winding.
  void grid(std::uint32_t base, int rows, int columns, bool flip = false) {
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const auto a = base + static_cast<std::uint32_t>(r * (columns + 1) + c);
        const auto b = a + static_cast<std::uint32_t>(columns + 1);
        if (flip) {
          triangle(a, a + 1, b);
          triangle(a + 1, b + 1, b);
        } else {
          triangle(a, b, a + 1);
          triangle(a + 1, b, b + 1);
        }
      }
    }
  }

  MeshData mesh_;
};

glm::mat4 place(glm::vec3 position, glm::vec3 scale, glm::vec3 rotationDegrees = {0, 0, 0}) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  m = glm::rotate(m, glm::radians(rotationDegrees.y), {0, 1, 0});
  m = glm::rotate(m, glm::radians(rotationDegrees.x), {1, 0, 0});
  m = glm::rotate(m, glm::radians(rotationDegrees.z), {0, 0, 1});
  return glm::scale(m, scale);
}

const glm::vec4 kWhite{1.0f};

void addAeroplane(MeshBuilder& b) {
  const glm::vec4 body{0.95f, 0.95f, 0.97f, 1};
  const glm::vec4 trim{0.85f, 0.15f, 0.12f, 1};
  const glm::vec4 glass{0.2f, 0.35f, 0.55f, 1};
  const glm::vec4 dark{0.15f, 0.15f, 0.17f, 1};
  b.tube(place({0, 0, 0.05f}, {0.14f, 0.8f, 0.14f}, {90, 0, 0}), body, 0.5f, 0.35f);
  b.tube(place({0, 0, -0.47f}, {0.14f, 0.25f, 0.14f}, {90, 0, 0}), body, 0.3f, 0.5f);
  b.sphere(place({0, 0, 0.45f}, {0.14f, 0.14f, 0.1f}), trim);
  b.sphere(place({0, 0.06f, 0.18f}, {0.1f, 0.08f, 0.22f}), glass);
  b.box(place({0, 0, 0.1f}, {1.1f, 0.025f, 0.16f}), body);
  b.box(place({0.5f, 0.002f, 0.1f}, {0.1f, 0.028f, 0.162f}), trim);
  b.box(place({-0.5f, 0.002f, 0.1f}, {0.1f, 0.028f, 0.162f}), trim);
  b.box(place({0, 0, -0.52f}, {0.4f, 0.02f, 0.1f}), body);
  b.box(place({0, 0.1f, -0.52f}, {0.02f, 0.2f, 0.12f}), trim);
  b.box(place({0, 0, 0.51f}, {0.5f, 0.03f, 0.012f}), dark);
  b.tube(place({0.12f, -0.13f, 0.15f}, {0.015f, 0.12f, 0.015f}), dark, 0.5f, 0.5f, 8);
  b.tube(place({-0.12f, -0.13f, 0.15f}, {0.015f, 0.12f, 0.015f}), dark, 0.5f, 0.5f, 8);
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
    c = glm::mix(c, dry, std::clamp(fields * 0.8f, 0.0f, 0.55f));
    c = glm::mix(c, woodland, std::clamp(-fields * 0.8f, 0.0f, 0.5f));
    c = glm::mix(c, rock, std::clamp((0.93f - flatness) * 6.0f, 0.0f, 1.0f));
    return glm::mix(c, snow, std::clamp((h - 0.045f) * 60.0f, 0.0f, 1.0f));
  });
}

void addRunway(MeshBuilder& b) {
  const glm::vec4 asphalt{0.2f, 0.2f, 0.22f, 1};
  b.box(place({0, -0.005f, 0}, {1.0f, 0.01f, 1.0f}), asphalt);
  // Centre-line dashes and threshold bars, just proud of the surface.
  for (int i = 0; i < 12; ++i)
    b.box(place({0, 0.001f, -0.42f + i * 0.075f}, {0.02f, 0.01f, 0.035f}), kWhite);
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
        b.box(place({x, y, side * 0.501f}, {0.16f, 0.12f, 0.01f}), window);
        b.box(place({side * 0.501f, y, x}, {0.01f, 0.12f, 0.16f}), window);
      }
  b.box(place({0, 1.02f, 0}, {1.04f, 0.04f, 1.04f}), {0.5f, 0.48f, 0.46f, 1});
}

}  // namespace

float terrainHeight(float x, float z) {
  // Flat around the middle (where the runway lies), rising into hills towards the edges.
  const float r = std::sqrt(x * x + z * z);
  const float rise = std::clamp((r - 0.08f) * 3.0f, 0.0f, 1.0f);
  return 0.04f * rise * rise * (0.8f + smoothNoise(x, z));
}

const NamedValues<MeshShape>& meshShapeNames() {
  static const NamedValues<MeshShape> names = {
      {"cube", MeshShape::Cube},          {"sphere", MeshShape::Sphere},
      {"cylinder", MeshShape::Cylinder},  {"cone", MeshShape::Cone},
      {"plane", MeshShape::Plane},        {"fuselage", MeshShape::Fuselage},
      {"wing", MeshShape::Wing},          {"rotor", MeshShape::Rotor},
      {"runway", MeshShape::Runway},      {"ring", MeshShape::Ring},
      {"balloon", MeshShape::Balloon},    {"tree", MeshShape::Tree},
      {"building", MeshShape::Building},  {"terrain", MeshShape::Terrain},
      {"aeroplane", MeshShape::Aeroplane}};
  return names;
}

MeshData buildMesh(MeshShape shape) {
  MeshBuilder b;
  const glm::mat4 identity(1.0f);
  switch (shape) {
    case MeshShape::Cube:
      b.box(identity, kWhite);
      break;
    case MeshShape::Sphere:
      b.sphere(identity, kWhite);
      break;
    case MeshShape::Cylinder:
      b.tube(identity, kWhite, 0.5f, 0.5f);
      break;
    case MeshShape::Cone:
      b.tube(identity, kWhite, 0.5f, 0.0f);
      break;
    case MeshShape::Plane:
      b.box(place({0, -0.005f, 0}, {1, 0.01f, 1}), kWhite);
      break;
    case MeshShape::Fuselage:
      b.tube(place({0, 0, 0.1f}, {0.2f, 0.8f, 0.2f}, {90, 0, 0}), kWhite, 0.5f, 0.3f);
      b.sphere(place({0, 0, 0.5f}, {0.2f, 0.2f, 0.15f}), kWhite);
      break;
    case MeshShape::Wing:
      b.box(place({0, 0, 0}, {1, 0.04f, 0.2f}), kWhite);
      break;
    case MeshShape::Rotor:
      b.box(place({0, 0, 0}, {1, 0.01f, 0.06f}), kWhite);
      b.box(place({0, 0, 0}, {0.06f, 0.01f, 1}), kWhite);
      b.tube(place({0, 0, 0}, {0.08f, 0.04f, 0.08f}), kWhite, 0.5f, 0.5f, 10);
      break;
    case MeshShape::Runway:
      addRunway(b);
      break;
    case MeshShape::Ring:
      b.torus(identity, kWhite, 0.45f, 0.05f);
      break;
    case MeshShape::Balloon:
      b.sphere(place({0, 0.15f, 0}, {0.7f, 0.85f, 0.7f}), kWhite);
      b.tube(place({0, -0.35f, 0}, {0.01f, 0.4f, 0.01f}), {0.9f, 0.9f, 0.9f, 1}, 0.5f, 0.5f, 6);
      break;
    case MeshShape::Tree:
      addTree(b);
      break;
    case MeshShape::Building:
      addBuilding(b);
      break;
    case MeshShape::Terrain:
      addTerrain(b);
      break;
    case MeshShape::Aeroplane:
      addAeroplane(b);
      break;
  }
  return b.take();
}

}  // namespace aloft
