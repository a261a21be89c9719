#pragma once
// Where the 3D scene is drawn: the window itself at full render scale, or an off-screen image of
// fewer pixels (50-100% of the window on each side) that is then stretched over the window, so a
// slow machine fills fewer pixels. The user interface is drawn afterwards, always at the window's
// full resolution.

#include <glm/glm.hpp>

#include "platform/settings/player_settings.h"

namespace aloft {

// The render scale in force for `wanted` (clamped to 50-100%; NaN counts as full).
float clampedRenderScale(float wanted);
// The scene's pixels for a window of `window` pixels at `scale`.
glm::ivec2 scenePixels(glm::ivec2 window, float scale);

class SceneTarget {
 public:
  SceneTarget() = default;
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  // Binds what the scene is drawn into and returns its size in pixels. With `samples` above 1 the
  // scene is drawn multisampled off-screen (edges without stair steps) and resolved in end().
  glm::ivec2 begin(glm::ivec2 window, float scale, int samples = 1);
  // Resolves and stretches an off-screen scene over the window; leaves the window bound.
  void end();

 private:
  void release();

  bool allocate(glm::ivec2 pixels, int samples);

  unsigned int framebuffer_ = 0;  // GL names
  unsigned int colour_ = 0;
  unsigned int depth_ = 0;
  unsigned int resolved_ = 0;  // a multisampled scene of fewer pixels is resolved here first
  unsigned int resolvedColour_ = 0;
  int samples_ = 1;
  glm::ivec2 size_{0};    // of the off-screen image
  glm::ivec2 window_{0};  // of this frame
  bool offScreen_ = false;
};

}  // namespace aloft
