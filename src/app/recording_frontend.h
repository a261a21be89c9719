#pragma once
// For tests: runs at a chosen display rate (a fixed real frame time), lays the UI out for a chosen
// view and keeps a copy of every frame snapshot, so a test sees exactly what a window would have
// been asked to draw.

#include <vector>

#include "app/frontend.h"
#include "platform/frame/frame_snapshot.h"

namespace aloft {

class RecordingFrontend : public Frontend {
 public:
  explicit RecordingFrontend(double frameSeconds, glm::vec2 view = {1280.0f, 720.0f})
      : frameSeconds_(frameSeconds), view_(view) {}

  std::optional<double> beginFrame(World&) override { return frameSeconds_; }
  std::optional<glm::vec2> viewPixels() const override { return view_; }
  void drawUi(const FrameSnapshot& frame, FrameCosts&) override { frames_.push_back(frame); }

  const std::vector<FrameSnapshot>& frames() const { return frames_; }
  void clear() { frames_.clear(); }

 private:
  double frameSeconds_;
  glm::vec2 view_;
  std::vector<FrameSnapshot> frames_;
};

}  // namespace aloft
