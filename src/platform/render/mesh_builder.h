#pragma once
// Builds a mesh out of placed primitives, each with a colour: what every mesh shape is made with,
// the runtime's primitives and the game's models alike.

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>

#include "platform/render/mesh.h"

namespace aloft {

class MeshBuilder {
 public:
  MeshData take() { return std::move(mesh_); }

  void vertex(const glm::mat4& m, glm::vec3 p, glm::vec3 n, glm::vec4 c);
  std::uint32_t next() const { return static_cast<std::uint32_t>(mesh_.positions.size()); }
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

  // Unit cube centred on the origin.
  void box(const glm::mat4& m, glm::vec4 colour);
  // Unit sphere (radius 0.5) squashed or stretched by the matrix.
  void sphere(const glm::mat4& m, glm::vec4 colour, int rings = 12, int segments = 20);
  // Tube along Y from -0.5 to 0.5 with radii at the bottom and top, capped.
  void tube(const glm::mat4& m, glm::vec4 colour, float bottom, float top, int segments = 20,
            bool caps = true);
  void disc(const glm::mat4& m, glm::vec4 colour, float radius, float y, bool up, int segments);
  // A hoop in the XY plane.
  void torus(const glm::mat4& m, glm::vec4 colour, float major, float minor, int rings = 32,
             int sides = 10);
  // A height field over [-0.5, 0.5]² in X and Z, coloured by position and flatness (normal's Y).
  void heightField(int cells, const std::function<float(float, float)>& height,
                   const std::function<glm::vec4(float, float, float)>& colour);

 private:
  void quad(std::uint32_t base);
  // Triangles of a (rows+1) x (columns+1) vertex grid; `flip` reverses their winding.
  void grid(std::uint32_t base, int rows, int columns, bool flip = false);

  MeshData mesh_;
};

// The matrix that places a primitive: moved, then turned (Y, X, Z; degrees), then scaled.
glm::mat4 place(glm::vec3 position, glm::vec3 scale, glm::vec3 rotationDegrees = {0, 0, 0});

}  // namespace aloft
