/*
 * Keeps running totals of the frame lengths, so a frame count looks up its time directly and a
 * time is found by binary search.
 */
#include "app/replay_timeline.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace aloft {

ReplayTimeline::ReplayTimeline(const Replay& replay) {
  ends_.reserve(replay.frames.size() + 1);
  for (const ReplayFrame& frame : replay.frames)
    ends_.push_back(ends_.back() + frame.seconds);
}

double ReplayTimeline::secondsAt(std::size_t played) const {
  return ends_[std::min(played, frames())];
}

std::size_t ReplayTimeline::framesTo(double seconds) const {
  const auto after = std::lower_bound(ends_.begin(), ends_.end(), seconds);
  if (after == ends_.end()) return frames();
  if (after == ends_.begin()) return 0;
  const auto before = after - 1;
  // Halfway between two ends the earlier wins: with ends 1 and 2, 1.5 gives the frame ending at 1.
  const auto nearest = seconds - *before <= *after - seconds ? before : after;
  return static_cast<std::size_t>(nearest - ends_.begin());
}

std::string ReplayTimeline::text(std::size_t played) const {
  return clockText(secondsAt(played)) + " / " + clockText(length());
}

std::string clockText(double seconds) {
  // The tiny addition keeps a sum of frames that falls just short of 23 from reading 0:22.
  const long long whole = static_cast<long long>(std::floor(std::max(seconds, 0.0) + 1e-9));
  const long long hours = whole / 3600, minutes = whole / 60 % 60, rest = whole % 60;
  if (hours > 0) return fmt::format("{}:{:02}:{:02}", hours, minutes, rest);
  return fmt::format("{}:{:02}", minutes, rest);
}

}  // namespace aloft
