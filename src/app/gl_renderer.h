#pragma once
// Draws the 3D scene with OpenGL 3.3 core: the sky gradient with its sun, lit meshes fading into
// the fog, then particles. Meshes are built once per shape and kept on the GPU. World axes are
// left-handed; the cameras' view matrices mirror Z into GL's right-handed eye space.

#include <epoxy/gl.h>

#include <array>
#include <vector>

#include "platform/frame/frame_snapshot.h"
#include "platform/render/mesh.h"

namespace aloft {

class GlRenderer {
 public:
  GlRenderer() = default;
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the shaders. Returns "" or the compiler's message.
  std::string start();
  void render(const FrameSnapshot& frame, int width, int height);
  // Draw calls and triangles of the last frame (for the frame statistics).
  std::size_t draws() const { return draws_; }
  std::size_t triangles() const { return triangles_; }

 private:
  struct GpuMesh {
    GLuint vao = 0;
    GLuint buffers[2] = {0, 0};
    GLsizei indexCount = 0;
  };
  const GpuMesh& mesh(MeshShape shape);
  void drawSky(const SkyMaterial& sky, const glm::mat4& viewProjection, const glm::vec3& eye);
  void drawMeshes(const FrameSnapshot& frame, const glm::mat4& viewProjection,
                  const glm::vec3& eye);
  void drawParticles(const FrameSnapshot& frame, const glm::mat4& viewProjection,
                     const glm::vec3& right, const glm::vec3& up);

  GLuint meshProgram_ = 0;
  GLuint skyProgram_ = 0;
  GLuint particleProgram_ = 0;
  GLuint emptyVao_ = 0;
  GLuint particleVao_ = 0;
  GLuint particleBuffer_ = 0;
  std::array<GpuMesh, 16> meshes_{};
  std::vector<float> particleVertices_;
  // Per-frame lists, kept for their storage.
  std::vector<glm::vec3> towards_, directionalColours_, pointPositions_, pointColours_;
  std::vector<float> pointRanges_;
  std::vector<const MeshView*> opaque_, transparent_;
  std::size_t draws_ = 0;
  std::size_t triangles_ = 0;
};

}  // namespace aloft
