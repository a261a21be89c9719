/*
 * Appends primitives to one growing mesh. Each shape notes next() as its base index, emits its
 * vertices through vertex(), which applies the placing matrix, and then joins them with triangles
 * counted from that base. Round shapes emit rows of vertices for grid() to join, so the order in
 * which they are written has to match the index arithmetic there.
 */
#include "platform/render/mesh_builder.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace aloft {

namespace {
constexpr float kPi = glm::pi<float>();
}  // namespace

void MeshBuilder::vertex(const glm::mat4& m, glm::vec3 p, glm::vec3 n, glm::vec4 c) {
  mesh_.positions.push_back(glm::vec3(m * glm::vec4(p, 1.0f)));
  // The inverse transpose keeps normals perpendicular under uneven scaling: with scale (2, 1, 1),
  // a normal along (1, 1, 0) turns to (0.5, 1, 0) before normalising. A scale of zero on an axis
  // has no inverse, so flat shapes need a small thickness instead.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
  mesh_.normals.push_back(glm::normalize(normalMatrix * n));
  mesh_.colors.push_back(c);
}
void MeshBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void MeshBuilder::box(const glm::mat4& m, glm::vec4 colour) {
  static const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                       {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    // Two axes spanning the face, ordered so the winding faces outwards.
    const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    // This makes u x v equal n: for n = (0, 0, 1), u is (0, 1, 0) and v is (-1, 0, 0). The loop
    // visits the corners as -u-v, +u-v, +u+v, -u+v, the order quad() expects. Faces share no
    // vertices, 24 in all, so each keeps its own flat normal.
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
void MeshBuilder::sphere(const glm::mat4& m, glm::vec4 colour, int rings, int segments) {
  const std::uint32_t base = next();
  for (int r = 0; r <= rings; ++r) {
    const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
    // Runs to segments inclusive, repeating the first column at the seam, because grid() does not
    // wrap round. The defaults give 13 x 21 = 273 vertices.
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
void MeshBuilder::tube(const glm::mat4& m, glm::vec4 colour, float bottom, float top, int segments,
                       bool caps) {
  const std::uint32_t base = next();
  // The tube is 1 high, so the radius difference is the side's slope, and adding it as Y makes the
  // normal perpendicular to the side: a cone from 0.5 to 0 has the side direction (-0.5, 1) and
  // the normal (1, 0.5), whose dot product is 0.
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
  // Caps get vertices of their own, so the rim stays a hard edge instead of sharing the side's
  // normals.
  disc(m, colour, bottom, -0.5f, false, segments);
  disc(m, colour, top, 0.5f, true, segments);
}

void MeshBuilder::disc(const glm::mat4& m, glm::vec4 colour, float radius, float y, bool up,
                       int segments) {
  // A cone's tip has no cap to draw.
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
    // The ring runs from +X towards +Z, so the upward face takes its points in reverse for its
    // winding to agree with the normal.
    if (up)
      triangle(centre, a + 1, a);
    else
      triangle(centre, a, a + 1);
  }
}

void MeshBuilder::torus(const glm::mat4& m, glm::vec4 colour, float major, float minor, int rings,
                        int sides) {
  const std::uint32_t base = next();
  for (int r = 0; r <= rings; ++r) {
    const float u = 2.0f * kPi * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= sides; ++s) {
      const float v = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(sides);
      // `major` reaches to the middle of the tube, so 0.4 with a minor of 0.1 spans radii from 0.3
      // to 0.5.
      const glm::vec3 centre(std::cos(u) * major, std::sin(u) * major, 0.0f);
      const glm::vec3 n(std::cos(u) * std::cos(v), std::sin(u) * std::cos(v), std::sin(v));
      vertex(m, centre + n * minor, n, colour);
    }
  }
  grid(base, rings, sides, true);
}

// A height field over [-0.5, 0.5]² in X and Z, coloured by height and slope.
void MeshBuilder::heightField(int cells, const std::function<float(float, float)>& height,
                              const std::function<glm::vec4(float, float, float)>& colour) {
  const std::uint32_t base = next();
  const float step = 1.0f / static_cast<float>(cells);
  for (int iz = 0; iz <= cells; ++iz) {
    for (int ix = 0; ix <= cells; ++ix) {
      const float x = -0.5f + ix * step;
      const float z = -0.5f + iz * step;
      const float h = height(x, z);
      // Central differences over two steps give the slope. Border vertices sample one step outside
      // the field, so `height` must accept values a little beyond 0.5 either way; it is called
      // five times per vertex.
      const float dx = height(x + step, z) - height(x - step, z);
      const float dz = height(x, z + step) - height(x, z - step);
      // Level ground gives (0, 1, 0), and a rise of 1 per unit gives a Y of about 0.71, which is
      // the flatness `colour` receives.
      const glm::vec3 n = glm::normalize(glm::vec3(-dx, 2.0f * step, -dz));
      vertex(glm::mat4(1.0f), {x, h, z}, n, colour(x, z, n.y));
    }
  }
  for (int iz = 0; iz < cells; ++iz) {
    for (int ix = 0; ix < cells; ++ix) {
      // Rows hold cells + 1 vertices, so c lies one row further in Z than a, and both triangles
      // face up.
      const auto a = base + static_cast<std::uint32_t>(iz * (cells + 1) + ix);
      const auto b = a + 1;
      const auto c = a + static_cast<std::uint32_t>(cells + 1);
      const auto d = c + 1;
      triangle(a, c, b);
      triangle(b, c, d);
    }
  }
}

void MeshBuilder::quad(std::uint32_t base) {
  // Splits four consecutive vertices along the diagonal from the first to the third; they must run
  // round the edge in order.
  triangle(base, base + 1, base + 2);
  triangle(base, base + 2, base + 3);
}
// Triangles of a (rows+1) x (columns+1) vertex grid; `flip` reverses their winding.
void MeshBuilder::grid(std::uint32_t base, int rows, int columns, bool flip) {
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // Expects the vertices row by row from `base`, columns + 1 to a row; a and b are the same
      // column in neighbouring rows.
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

glm::mat4 place(glm::vec3 position, glm::vec3 scale, glm::vec3 rotationDegrees) {
  // Each call multiplies on the right, so a vertex meets them in reverse: scale, Z, X, Y, then the
  // move. With scale (2, 1, 1), 90 degrees about Y and position (0, 0, 5), the point (1, 0, 0)
  // goes to (2, 0, 0), (0, 0, -2) and finally (0, 0, 3).
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  m = glm::rotate(m, glm::radians(rotationDegrees.y), {0, 1, 0});
  m = glm::rotate(m, glm::radians(rotationDegrees.x), {1, 0, 0});
  m = glm::rotate(m, glm::radians(rotationDegrees.z), {0, 0, 1});
  return glm::scale(m, scale);
}

}  // namespace aloft
