#pragma once
// Writes down the ghost of the level being flown: the player aircraft's pose every tenth of a
// second of the level timer, and the timer's time at each checkpoint passed.

#include "game/flown_level.h"
#include "game/ghost_track.h"

namespace aloft {

class GhostRecorder {
 public:
  static constexpr float kSampleEvery = 0.1f;  // seconds of the level timer

  // At the level's start (its scene loaded).
  void begin(World& world);
  // After every frame of the level.
  void afterFrame(World& world);
  const GhostTrack& track() const { return track_; }

 private:
  FlownLevel level_;
  GhostTrack track_;
};

}  // namespace aloft
