#pragma once
// What --benchmark prints: the frame times of a run as percentiles, split by simulation,
// rendering, user interface and audio, with the scene's draws and triangles, as one JSON line.

#include <string>
#include <vector>

#include "app/frontend.h"

namespace aloft {

class FrameReport {
 public:
  void add(const FrameCosts& costs) { frames_.push_back(costs); }
  std::size_t frames() const { return frames_.size(); }
  // Milliseconds from the program's start to its first frame shown; negative until then.
  double startupMs() const { return startupMs_; }
  void setStartupMs(double ms) { startupMs_ = ms; }
  // {"benchmark": {"scene": ..., "frames": N, "frame_ms": {"p50":…,"p95":…,"p99":…,"max":…},
  //  "simulation_ms": {…}, "rendering_ms": {…}, "ui_ms": {…}, "audio_ms": {…},
  //  "draws": {…}, "triangles": {…}, "ui_draws": {…}, "outcome": ..., "startup_ms": ...}}
  std::string jsonLine(const std::string& scene, const std::string& outcome) const;

 private:
  std::vector<FrameCosts> frames_;
  double startupMs_ = -1.0;
};

}  // namespace aloft
