/*
 * Makes a clip's samples from its recipe, and reads clip names in scene files against the same
 * recipe table.
 */
#include "platform/audio/audio_clip.h"

namespace aloft {

AudioClip synthesiseClip(const ClipRecipes& recipes, const std::string& name, int sampleRate) {
  AudioClip clip;
  clip.name = name;
  clip.sampleRate = sampleRate;
  if (const ClipRecipe* recipe = recipes.find(name)) clip.samples = recipe->make(sampleRate);
  return clip;
}

bool FieldCodec<ClipName>::read(const Json& j, ClipName& out, LoadContext& ctx) {
  // Tested before the table lookup, so a field can name no clip without the table needing an entry
  // for that.
  if (j.is_string() && j.get<std::string>().empty()) {
    out = ClipName{};
    return true;
  }
  const ClipRecipes& recipes = ctx.registry().contentOrBuiltIn<ClipRecipes>();
  std::size_t index = 0;
  if (!readContentName(j, index, ctx, recipes)) return false;
  out = ClipName{recipes.at(index).name};
  return true;
}

}  // namespace aloft
