#include "app/scene_target.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace aloft {

float clampedRenderScale(float wanted) {
  if (std::isnan(wanted)) return kMaxRenderScale;
  return std::clamp(wanted, kMinRenderScale, kMaxRenderScale);
}

glm::ivec2 scenePixels(glm::ivec2 window, float scale) {
  const float s = clampedRenderScale(scale);
  return glm::max(glm::ivec2(1), glm::ivec2(glm::round(glm::vec2(window) * s)));
}

SceneTarget::~SceneTarget() {
  release();
}

void SceneTarget::release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_) glDeleteRenderbuffers(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = colour_ = depth_ = 0;
  size_ = glm::ivec2(0);
}

glm::ivec2 SceneTarget::begin(glm::ivec2 window, float scale) {
  window_ = window;
  const glm::ivec2 pixels = scenePixels(window, scale);
  offScreen_ = pixels != window;
  if (!offScreen_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return window;
  }
  if (pixels != size_) {
    release();
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, pixels.x, pixels.y);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, pixels.x, pixels.y);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    size_ = pixels;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      // No off-screen image to be had: the scene goes to the window at full size.
      release();
      offScreen_ = false;
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return window;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  return size_;
}

void SceneTarget::end() {
  if (!offScreen_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, window_.x, window_.y, GL_COLOR_BUFFER_BIT,
                    GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace aloft
