#pragma once
// Plays a recorded run back: before each frame it makes the recorded acts and writes the recorded
// axes and buttons, and hands out the frame's recorded length; after the frame it compares the
// run with what was recorded and says what differs, first the scene, then the time scale, the
// store and the bodies.

#include <string>

#include "app/replay_file.h"

namespace aloft {

class World;

class ReplayPlayer {
 public:
  explicit ReplayPlayer(Replay replay) : replay_(std::move(replay)) {}

  const Replay& replay() const { return replay_; }
  std::size_t frame() const { return frame_; }  // frames played so far
  bool finished() const { return frame_ >= replay_.frames.size(); }
  // The next frame's real seconds; its acts and inputs are in the world now. Not once finished.
  double beforeFrame(World& world);
  // After that frame, with every physics step counted since the start: "" while the run matches
  // the recording, else where it first differs and how ("step 1200 (12.3 s): ...").
  std::string afterFrame(World& world, long long steps);
  std::size_t checksPassed() const { return checksPassed_; }
  // Back to the recording's first frame, as new.
  void rewind() { *this = ReplayPlayer(std::move(replay_)); }

 private:
  std::string difference(World& world, long long steps, std::size_t frame);
  std::string where(long long steps, std::size_t frame) const;

  Replay replay_;
  std::size_t frame_ = 0;
  std::size_t nextCheck_ = 0, nextScale_ = 0, nextScene_ = 0, nextStore_ = 0;
  std::size_t checksPassed_ = 0;
  double seconds_ = 0.0;  // real time played
  std::string missedPress_;
};

}  // namespace aloft
