#pragma once
// Where each recorded frame of a replay lies in its real time, so a moment ("0:23") can be turned
// into the frame that reaches it and back, and the time line can say "0:23 / 0:51".

#include <cstddef>
#include <string>
#include <vector>

#include "app/replay_file.h"

namespace aloft {

class ReplayTimeline {
 public:
  ReplayTimeline() = default;
  explicit ReplayTimeline(const Replay& replay);

  std::size_t frames() const { return ends_.size() - 1; }
  double length() const { return ends_.back(); }  // seconds
  // The real time once `played` frames have played (clamped to the whole replay).
  double secondsAt(std::size_t played) const;
  // The frames to play to reach `seconds`: the frame that ends nearest to it (clamped).
  std::size_t framesTo(double seconds) const;
  // "0:23 / 0:51": the time once `played` frames have played, and the replay's length.
  std::string text(std::size_t played) const;

 private:
  std::vector<double> ends_{0.0};  // ends_[n]: the real time once n frames have played
};

// Minutes and whole seconds: "0:07", "12:45", "1:02:03".
std::string clockText(double seconds);

}  // namespace aloft
