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

// How one clip is made: its samples at the sample rate asked for.
using ClipRecipe = std::vector<float> (*)(int sampleRate);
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
