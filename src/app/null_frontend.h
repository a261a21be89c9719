#pragma once
// Headless: every frame stands for the same real time, nothing is drawn or heard, no device is
// read, and the runtime builds no snapshot. Runs as fast as the machine allows.

#include "app/frontend.h"

namespace aloft {

class NullFrontend : public Frontend {
 public:
  explicit NullFrontend(double frameSeconds) : frameSeconds_(frameSeconds) {}
  std::optional<double> beginFrame(World&) override { return frameSeconds_; }
  bool drawsFrames() const override { return false; }

 private:
  double frameSeconds_;
};

}  // namespace aloft
