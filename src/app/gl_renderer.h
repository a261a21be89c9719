#pragma once
// Draws the 3D scene with OpenGL 3.3 core. Meshes are built once per shape and kept on the GPU.
// A frame, in order: meshes the camera cannot see are dropped; opaque meshes, one instanced draw
// per shape, nearest first, back faces culled; the sky gradient with its sun only where nothing
// was drawn; transparent meshes farthest first; particles. Sunlight and the ambient are lit per
// vertex; point lights (few scenes have them) and the fog per pixel. At a render scale below 1
// the scene is drawn smaller and stretched over the window. Rows the UI hides under solid bars
// across the window are not drawn, nor is any of the scene under a full-screen advert. World
// axes are left-handed; the cameras' view matrices mirror Z into GL's right-handed eye space.

#include "app/gl.h"

#include <string>
#include <vector>

#include "app/draw_list.h"
#include "app/frustum.h"
#include "app/scene_cover.h"
#include "app/scene_target.h"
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
  // Draws the scene over the whole window of `window` pixels, at `renderScale` (0.5-1) of them.
  void render(const FrameSnapshot& frame, glm::ivec2 window, float renderScale = 1.0f);
  // Draw calls and triangles of the last frame, and the meshes left out as out of sight.
  std::size_t draws() const { return draws_; }
  std::size_t triangles() const { return triangles_; }
  std::size_t dropped() const { return list_.dropped(); }

 private:
  struct GpuMesh {
    GLuint vao = 0;
    GLuint buffers[2] = {0, 0};
    GLsizei indexCount = 0;
  };
  // What a program's uniforms are called once, looked up at start.
  struct MeshProgram {
    GLuint id = 0;
    GLint viewProjection = -1, eye = -1, ambient = -1;
    GLint directionalCount = -1, directionalTowards = -1, directionalColour = -1;
    GLint pointCount = -1, pointPosition = -1, pointColour = -1, pointRange = -1;
    GLint fogColour = -1, fog = -1;
  };
  const GpuMesh& mesh(MeshShape shape);
  std::string compileMeshProgram(MeshProgram& program, bool pointLights);
  void scissorToRows(const SceneRows& rows, glm::ivec2 window, glm::ivec2 size);
  void gatherLights(const FrameSnapshot& frame, const glm::mat4& viewProjection);
  void writeInstances();
  void useMeshProgram(const MeshProgram& program, const FrameSnapshot& frame,
                      const glm::mat4& viewProjection, const glm::vec3& eye);
  void drawInstances(MeshShape shape, std::size_t first, std::size_t count);
  void drawSky(const SkyMaterial& sky, const glm::mat4& viewProjection, const glm::vec3& eye);
  void drawSun(const SkyMaterial& sky, const glm::mat4& viewProjection, const glm::vec3& sun);
  void drawParticles(const FrameSnapshot& frame, const glm::mat4& viewProjection,
                     const glm::vec3& right, const glm::vec3& up);

  MeshProgram sunlit_;    // sunlight and ambient only
  MeshProgram pointLit_;  // and point lights
  GLuint skyProgram_ = 0;
  GLuint sunProgram_ = 0;
  GLuint particleProgram_ = 0;
  GLuint emptyVao_ = 0;
  GLuint instanceBuffer_ = 0;
  GLuint particleVao_ = 0;
  GLuint particleBuffer_ = 0;
  std::vector<GpuMesh> meshes_;     // by shape index
  std::vector<MeshBounds> bounds_;  // by shape index; negative radius: not built yet
  SceneTarget target_;
  DrawList list_;
  // Per-frame storage, kept.
  std::vector<float> instances_;
  std::vector<float> particleVertices_;
  struct ParticleOrder {
    float depth = 0.0f;  // along the view
    std::uint32_t index = 0;
  };
  std::vector<ParticleOrder> particleOrder_;  // kept from frame to frame
  std::vector<glm::vec3> towards_, directionalColours_, pointPositions_, pointColours_;
  std::vector<float> pointRanges_;
  std::size_t draws_ = 0;
  std::size_t triangles_ = 0;
};

}  // namespace aloft
