#pragma once
// A flight's path, to be flown again as a ghost: the aircraft's pose at times of the level timer,
// and the timer's time at each checkpoint passed. As text, one record a line:
//
//   aloft-ghost 1                      the format
//   c 4.25                             a checkpoint passed at 4.25 s (in flying order)
//   p 4.3 12 55 1410 0 0 0 1           the pose at 4.3 s: position, then rotation (x y z w)
//   e                                  the end: a file without it was cut short

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace aloft {

struct GhostPose {
  float time = 0.0f;  // seconds of the level timer
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct GhostTrack {
  std::vector<GhostPose> poses;    // by time, rising
  std::vector<float> checkpoints;  // the timer's time at each checkpoint passed, in order

  // The pose at `time`, blended between the two around it; the first before the start, the last
  // after the end. Needs at least one pose.
  GhostPose at(float time) const;
};

std::string ghostTrackText(const GhostTrack& track);
// The track, or nothing with `error` set to "FILE:LINE: what".
std::optional<GhostTrack> parseGhostTrack(std::string_view text, const std::string& file,
                                          std::string& error);

}  // namespace aloft
