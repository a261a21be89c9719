#pragma once
// A sound: mono samples in -1..1 at a sample rate. The game's clips are synthesised, by name.

#include <string>
#include <vector>

#include "platform/core/field_helpers.h"

namespace aloft {

struct AudioClip {
  std::string name;
  int sampleRate = 22050;  // samples per second
  std::vector<float> samples;

  double length() const {
    return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
  }
};

// The names of every clip the game has, in a fixed order.
const std::vector<std::string>& clipNames();
// Synthesises one clip by name; an empty clip for a name that is not in clipNames().
AudioClip synthesiseClip(const std::string& name, int sampleRate);

// A clip field in a scene file: one of clipNames(), or "" for none.
struct ClipName {
  std::string name;
  bool operator==(const ClipName&) const = default;
};

template <>
struct FieldCodec<ClipName> {
  static std::string kind() { return "clip name"; }
  static bool read(const Json& j, ClipName& out, LoadContext& ctx);
};

}  // namespace aloft
