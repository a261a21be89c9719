#include "app/scene_target.h"

#include "app/gl.h"

#include <algorithm>
#include <cmath>

namespace aloft {

float clampedRenderScale(float wanted) {
  // std::clamp would hand NaN back, since its comparisons are false, and scenePixels would then
  // convert NaN to an integer, which is undefined.
  if (std::isnan(wanted)) return kMaxRenderScale;
  return std::clamp(wanted, kMinRenderScale, kMaxRenderScale);
}

glm::ivec2 scenePixels(glm::ivec2 window, float scale) {
  const float s = clampedRenderScale(scale);
  // A 1366 x 768 window at 0.7 gives 956.2 x 537.6, rounded to 956 x 538. The lower bound of 1
  // keeps a window of zero size from asking for an empty image.
  return glm::max(glm::ivec2(1), glm::ivec2(glm::round(glm::vec2(window) * s)));
}

SceneTarget::~SceneTarget() {
  release();
}

void SceneTarget::release() {
  for (unsigned int* fb : {&framebuffer_, &resolved_})
    if (*fb) glDeleteFramebuffers(1, fb);
  for (unsigned int* rb : {&colour_, &depth_, &resolvedColour_})
    if (*rb) glDeleteRenderbuffers(1, rb);
  // Zeroed names make a second release() harmless, and the zero size differs from any size
  // scenePixels returns, so the next off-screen begin() allocates again.
  framebuffer_ = colour_ = depth_ = resolved_ = resolvedColour_ = 0;
  size_ = glm::ivec2(0);
  samples_ = 1;
}

namespace {

void storage(unsigned int renderbuffer, int samples, GLenum format, glm::ivec2 pixels) {
  glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
  if (samples > 1)
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, pixels.x, pixels.y);
  else
    glRenderbufferStorage(GL_RENDERBUFFER, format, pixels.x, pixels.y);
}

}  // namespace

// The off-screen image (multisampled when asked), and for a multisampled one of fewer pixels
// than the window a plain image to resolve it into, since a resolve cannot also stretch. OpenGL ES
// resolves only into an image of the same format, which the window's need not be, so there a
// multisampled image always resolves into one of its own first.
bool SceneTarget::allocate(glm::ivec2 pixels, int samples) {
  release();
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &colour_);
  glGenRenderbuffers(1, &depth_);
  storage(colour_, samples, GL_RGBA8, pixels);
  storage(depth_, samples, GL_DEPTH_COMPONENT24, pixels);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete && samples > 1 && (pixels != window_ || kGlEs)) {
    glGenFramebuffers(1, &resolved_);
    glGenRenderbuffers(1, &resolvedColour_);
    storage(resolvedColour_, 1, GL_RGBA8, pixels);
    glBindFramebuffer(GL_FRAMEBUFFER, resolved_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              resolvedColour_);
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  size_ = pixels;
  samples_ = samples;
  return complete;
}

glm::ivec2 SceneTarget::begin(glm::ivec2 window, float scale, int samples) {
  // The window counts even when the scene's size does not change: 1000 x 1000 at 0.5 and 500 x 500
  // at full scale both give 500 x 500, but with multisampling only the first needs the extra
  // resolve image.
  const bool windowChanged = window != window_;
  window_ = window;
  const glm::ivec2 pixels = scenePixels(window, scale);
  samples = std::max(1, samples);
  offScreen_ = pixels != window || samples > 1;
  if (!offScreen_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return window;
  }
  if (pixels != size_ || samples != samples_ || windowChanged) {
    // Multisampling is given up first. A plain image is then worth keeping only if its size
    // differs from the window's; at the same size, drawing straight to the window gives as much.
    if (!allocate(pixels, samples) && !(samples > 1 && allocate(pixels, 1) && pixels != window)) {
      // No off-screen image to be had: the scene goes to the window at full size.
      release();
      offScreen_ = false;
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return window;
    }
    offScreen_ = size_ != window || samples_ > 1;
    if (!offScreen_) {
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
  // A 1280 x 720 window at 0.5 with 4 samples is resolved at 640 x 360 here and stretched below.
  // Without this image the single copy below does the whole job, including a resolve at window
  // size.
  if (resolved_) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_);
  }
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // A resolve of the same size must not filter; a stretch should.
  const GLenum filter = size_ == window_ ? GL_NEAREST : GL_LINEAR;
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, window_.x, window_.y, GL_COLOR_BUFFER_BIT,
                    filter);
  // Binds the window for reading as well as drawing, so the UI that follows lands there.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace aloft
