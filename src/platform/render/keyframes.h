#pragma once
// Key-framed motion of an object's local pose: a list of keys in time order, each setting any of
// position, rotation (Euler degrees) and scale. Between keys positions follow a smooth curve
// through the keys, rotations turn the short way and scales blend; a channel no key sets is left
// alone. In scene files: {"time": 0, "position": [0, 10, -30], "rotation": [10, 0, 0]}.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>
#include <utility>
#include <vector>

#include "platform/core/type_registry.h"

namespace aloft {

class Transform;

struct Keyframe {
  float time = 0.0f;  // seconds from the start
  std::optional<glm::vec3> position;
  std::optional<glm::vec3> rotation;  // Euler degrees, as the transform takes them
  std::optional<glm::vec3> scale;
};

struct Pose {
  std::optional<glm::vec3> position;
  std::optional<glm::quat> rotation;
  std::optional<glm::vec3> scale;

  void applyTo(Transform& transform) const;
};

class KeyframeTrack {
 public:
  KeyframeTrack() = default;
  explicit KeyframeTrack(std::vector<Keyframe> keys);

  float duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }
  bool empty() const { return keys_.empty(); }
  const std::vector<Keyframe>& keys() const { return keys_; }
  // The pose at `time` seconds, held at the ends.
  Pose sample(float time) const;

 private:
  // The keys that set one channel, as (time, value) pairs in time order.
  using Channel = std::vector<std::pair<float, glm::vec3>>;

  std::vector<Keyframe> keys_;  // sorted by time
  // Split once, so sampling every frame reads them as they are.
  Channel positions_;
  Channel rotations_;  // Euler degrees
  Channel scales_;
};

template <>
struct FieldCodec<Keyframe> {
  static std::string kind() { return "key frame"; }
  static bool read(const Json& j, Keyframe& out, LoadContext& ctx);
};

}  // namespace aloft
