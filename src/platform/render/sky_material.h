#pragma once
// The scene's sky: a vertical gradient (zenith, horizon, ground), a sun disc with its glow, and the
// distance fog that blends meshes into the horizon colour. In scene files an object of these keys;
// every key is optional.

#include <glm/glm.hpp>

#include "platform/core/type_registry.h"

namespace aloft {

struct SkyMaterial {
  glm::vec4 zenith{0.22f, 0.45f, 0.85f, 1.0f};   // straight up
  glm::vec4 horizon{0.72f, 0.84f, 0.95f, 1.0f};  // at eye level
  glm::vec4 ground{0.45f, 0.50f, 0.50f, 1.0f};   // below the horizon
  glm::vec3 sunDirection{0.3f, 0.6f, 0.4f};      // towards the sun, world axes (normalised on use)
  glm::vec4 sunColor{1.0f, 0.95f, 0.8f, 1.0f};
  float sunSize = 0.03f;  // angular radius of the disc, radians
  glm::vec4 fogColor{0.72f, 0.84f, 0.95f, 1.0f};
  float fogStart = 200.0f;                       // metres from the eye where fog begins
  float fogEnd = 2500.0f;                        // metres where fog is complete
  glm::vec4 ambient{0.45f, 0.48f, 0.55f, 1.0f};  // light from everywhere, added to the lights'

  bool operator==(const SkyMaterial&) const = default;
};

template <>
struct FieldCodec<SkyMaterial> {
  static std::string kind() { return "sky material"; }
  static bool read(const Json& j, SkyMaterial& out, LoadContext& ctx);
};

}  // namespace aloft
