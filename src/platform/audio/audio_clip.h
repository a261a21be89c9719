#pragma once
// A sound: mono samples in -1..1 at a sample rate. Clips are synthesised by name from the recipes
// the game puts in the world's table.

#include <string>
#include <vector>

#include "platform/core/content_table.h"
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

// How one clip is made: its samples at the sample rate asked for, and how long it lasts when
// that is known without making it (a run with no sound device only needs the lengths).
struct ClipRecipe {
  using Make = std::vector<float> (*)(int sampleRate);
  // Any plain function of the sample rate (a lambda that captures nothing, too).
  template <class F>
  ClipRecipe(F makeSamples, float length = -1.0f)  // NOLINT: a recipe is what it makes clips with
      : make(static_cast<Make>(makeSamples)), seconds(length) {}

  Make make = nullptr;
  float seconds = -1.0f;  // below 0: not known until made
  // Samples it will have at `sampleRate`, counted as a clip of `seconds` of silence has them.
  std::size_t sampleCount(int sampleRate) const {
    return static_cast<std::size_t>(seconds * static_cast<float>(sampleRate));
  }
};
// Every clip the game has, by name, in the order added; the game fills it.
class ClipRecipes : public ContentTable<ClipRecipe> {};

// Synthesises one clip by name; an empty clip for a name the table does not have.
AudioClip synthesiseClip(const ClipRecipes& recipes, const std::string& name, int sampleRate);

// A clip field in a scene file: a name in the world's clip recipes, or "" for none.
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
