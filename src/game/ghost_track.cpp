/*
 * Blends poses for playback and turns a track into text and back. The reader takes one record a
 * line and stops at the first bad one with its line number. What it accepts meets the needs of
 * at(): at least one pose, times that never fall and rotations of unit length. A track built in
 * code has to keep the same rules itself.
 */
#include "game/ghost_track.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace aloft {

GhostPose GhostTrack::at(float time) const {
  // Finds the first pose strictly later than `time`, which needs the poses sorted. A time equal to
  // a pose's own gives that pose, with share 0.
  const auto later = std::upper_bound(poses.begin(), poses.end(), time,
                                      [](float t, const GhostPose& pose) { return t < pose.time; });
  if (later == poses.begin()) return poses.front();
  if (later == poses.end()) return poses.back();
  const GhostPose& a = *(later - 1);
  const GhostPose& b = *later;
  const float span = b.time - a.time;
  // Between poses at 4.3 and 4.4, a time of 4.35 gives a share of 0.5.
  const float share = span > 0.0f ? (time - a.time) / span : 1.0f;
  return {time, glm::mix(a.position, b.position, share), glm::slerp(a.rotation, b.rotation, share)};
}

std::string ghostTrackText(const GhostTrack& track) {
  std::string text = "aloft-ghost 1\n";
  for (const float checkpoint : track.checkpoints)
    text += fmt::format("c {}\n", checkpoint);
  // A plain {} writes enough digits for each float to read back as the same value.
  for (const GhostPose& p : track.poses)
    text += fmt::format("p {} {} {} {} {} {} {} {}\n", p.time, p.position.x, p.position.y,
                        p.position.z, p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w);
  return text + "e\n";
}

std::optional<GhostTrack> parseGhostTrack(std::string_view text, const std::string& file,
                                          std::string& error) {
  GhostTrack track;
  std::istringstream lines{std::string(text)};
  std::string line;
  int number = 0;
  bool ended = false;
  // Takes `number` by reference, so the message names the line being read at the time of the
  // failure.
  const auto fail = [&](const std::string& what) {
    error = fmt::format("{}:{}: {}", file, number, what);
    return std::nullopt;
  };
  while (std::getline(lines, line)) {
    ++number;
    // Even a blank line after the end mark fails, but the newline that closes the "e" line starts
    // no new one.
    if (ended) return fail("a line after the end");
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    if (number == 1) {
      int format = 0;
      if (kind != "aloft-ghost" || !(fields >> format)) return fail("not a ghost track");
      if (format != 1) return fail(fmt::format("format {} is not known", format));
      continue;
    }
    if (kind == "e") {
      ended = true;
    } else if (kind == "c") {
      float time = 0.0f;
      if (!(fields >> time) || !std::isfinite(time)) return fail("a checkpoint without its time");
      track.checkpoints.push_back(time);
    } else if (kind == "p") {
      GhostPose p;
      glm::quat& r = p.rotation;
      if (!(fields >> p.time >> p.position.x >> p.position.y >> p.position.z >> r.x >> r.y >> r.z >>
            r.w))
        return fail("a pose needs a time, three coordinates and four of a rotation");
      // One dot product tests all parts at once, as a NaN or infinity in any of them spoils the
      // sum. A rotation shorter than 0.001 has no usable direction to normalise.
      if (!std::isfinite(p.time) || !std::isfinite(glm::dot(p.position, p.position)) ||
          !std::isfinite(glm::dot(r, r)) || glm::dot(r, r) < 1e-6f)
        return fail("a pose that is no place");
      // Equal times pass; a falling one would break the search in at().
      if (!track.poses.empty() && p.time < track.poses.back().time)
        return fail("a pose earlier than the one before");
      r = glm::normalize(r);
      track.poses.push_back(p);
    } else {
      return fail(fmt::format("\"{}\" is no record of a ghost track", kind));
    }
  }
  if (number == 0) return fail("an empty file");
  if (!ended) return fail("cut short: it has no end mark");
  if (track.poses.empty()) return fail("a track without a pose");
  return track;
}

}  // namespace aloft
