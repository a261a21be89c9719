#pragma once
// The look of a mesh: a base colour lit by the scene's lights, an emissive colour added unlit, and
// an opacity. In scene files a material is an object {"color", "emissive", "opacity"} or just a
// colour ("#rrggbb" or [r, g, b, a]).

#include <glm/glm.hpp>

#include "platform/core/type_registry.h"

namespace aloft {

struct Material {
  glm::vec4 color{1.0f};     // base colour; its alpha is multiplied with `opacity`
  glm::vec3 emissive{0.0f};  // added after lighting and before fog; (0,0,0) glows not
  float opacity = 1.0f;      // 0 invisible .. 1 opaque

  float alpha() const { return color.w * opacity; }
  bool transparent() const { return alpha() < 0.999f; }
  bool operator==(const Material&) const = default;
};

template <>
struct FieldCodec<Material> {
  static std::string kind() { return "material"; }
  static bool read(const Json& j, Material& out, LoadContext& ctx);
};

}  // namespace aloft
