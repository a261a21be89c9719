/*
 * Reads key frames from scene data and samples them into poses. A track sorts its keys by time and
 * then splits them into one list per channel, which sampling evaluates separately: a Catmull-Rom
 * curve for position, slerp for rotation and a straight blend for scale. A channel without keys
 * yields no value, and applyTo leaves that part of the transform as it was.
 */
#include "platform/render/keyframes.h"

#include <cmath>

#include <algorithm>

#include "platform/core/field_helpers.h"
#include "platform/core/transform.h"

namespace aloft {

namespace {

// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the tangents, (p2 - p0) / 2 and
// (p3 - p1) / 2. Key times do not enter, so speed can change at a key between segments of unequal
// length.
glm::vec3 catmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                     const glm::vec3& p3, float t) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// The keys that set one channel, as (time, value) pairs.
template <class Get>
auto channel(const std::vector<Keyframe>& keys, Get get) {
  // A key that leaves this channel out does not interrupt it: with positions only at 0 s and 2 s,
  // a rotation key at 1 s leaves one position segment of 2 s.
  std::vector<std::pair<float, glm::vec3>> out;
  for (const Keyframe& k : keys)
    if (const auto& v = get(k)) out.emplace_back(k.time, *v);
  return out;
}

// Index of the segment [i, i+1] holding `time`, and how far along it is.
std::pair<std::size_t, float> segmentAt(const std::vector<std::pair<float, glm::vec3>>& points,
                                        float time) {
  std::size_t i = 0;
  // Needs at least two points, which the callers ensure by handling the ends first. Keys sharing a
  // time are stepped over: with points at 0, 1, 1 and 2, time 1 gives i = 2 and t = 0, the later
  // of the pair.
  while (i + 2 < points.size() && points[i + 1].first <= time)
    ++i;
  const float span = points[i + 1].first - points[i].first;
  const float t = span > 0.0f ? (time - points[i].first) / span : 1.0f;
  return {i, std::clamp(t, 0.0f, 1.0f)};
}

std::optional<glm::vec3> smoothAt(const std::vector<std::pair<float, glm::vec3>>& points,
                                  float time) {
  if (points.empty()) return std::nullopt;
  if (points.size() == 1 || time <= points.front().first) return points.front().second;
  if (time >= points.back().first) return points.back().second;
  const auto [i, t] = segmentAt(points, time);
  const glm::vec3& p1 = points[i].second;
  const glm::vec3& p2 = points[i + 1].second;
  // At either end the absent neighbour is extrapolated in a straight line: p1 = 0 and p2 = 10 give
  // p0 = -10. A track of two keys therefore moves linearly, at 2.5 for t = 0.25.
  const glm::vec3 p0 = i > 0 ? points[i - 1].second : 2.0f * p1 - p2;
  const glm::vec3 p3 = i + 2 < points.size() ? points[i + 2].second : 2.0f * p2 - p1;
  return catmullRom(p0, p1, p2, p3, t);
}

std::optional<glm::vec3> linearAt(const std::vector<std::pair<float, glm::vec3>>& points,
                                  float time) {
  if (points.empty()) return std::nullopt;
  if (points.size() == 1 || time <= points.front().first) return points.front().second;
  if (time >= points.back().first) return points.back().second;
  const auto [i, t] = segmentAt(points, time);
  return glm::mix(points[i].second, points[i + 1].second, t);
}

std::optional<glm::quat> rotationAt(const std::vector<std::pair<float, glm::vec3>>& points,
                                    float time) {
  if (points.empty()) return std::nullopt;
  if (points.size() == 1 || time <= points.front().first)
    return quatFromEuler(points.front().second);
  if (time >= points.back().first) return quatFromEuler(points.back().second);
  const auto [i, t] = segmentAt(points, time);
  // Each key becomes a quaternion before blending, so whole turns are lost: keys at 0 and 360
  // degrees do not spin. A full turn needs keys in between, less than 180 degrees apart.
  return glm::slerp(quatFromEuler(points[i].second), quatFromEuler(points[i + 1].second), t);
}

}  // namespace

void Pose::applyTo(Transform& transform) const {
  if (position) transform.setLocalPosition(*position);
  if (rotation) transform.setLocalRotation(*rotation);
  if (scale) transform.setLocalScale(*scale);
}

KeyframeTrack::KeyframeTrack(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // Stable, so keys with equal times keep the order they were given in, which decides the one a
  // jump ends on. The channels must be split after this, since segmentAt relies on time order.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  positions_ = channel(keys_, [](const Keyframe& k) { return k.position; });
  rotations_ = channel(keys_, [](const Keyframe& k) { return k.rotation; });
  scales_ = channel(keys_, [](const Keyframe& k) { return k.scale; });
}

Pose KeyframeTrack::sample(float time) const {
  Pose pose;
  pose.position = smoothAt(positions_, time);
  pose.rotation = rotationAt(rotations_, time);
  pose.scale = linearAt(scales_, time);
  return pose;
}

// Serves position, rotation and scale alike, so a lone number fills all three components of
// whichever it is given for. `out` is set only on success.
template <>
struct FieldCodec<std::optional<glm::vec3>> {
  static std::string kind() { return FieldCodec<glm::vec3>::kind(); }
  static bool read(const Json& j, std::optional<glm::vec3>& out, LoadContext& ctx) {
    glm::vec3 v(0.0f);
    if (j.is_number()) {
      v = glm::vec3(j.get<float>());  // a uniform scale
      if (!std::isfinite(v.x)) return false;
    } else if (!FieldCodec<glm::vec3>::read(j, v, ctx)) {
      return false;
    }
    out = v;
    return true;
  }
};

bool FieldCodec<Keyframe>::read(const Json& j, Keyframe& out, LoadContext& ctx) {
  ObjectReader reader(j, ctx);
  reader.member("time", out.time)
      .member("position", out.position)
      .member("rotation", out.rotation)
      .member("scale", out.scale);
  if (!reader.finish()) return false;
  if (out.time < 0.0f) {
    ctx.fail("a key frame's time must not be negative");
    return false;
  }
  return true;
}

}  // namespace aloft
