#pragma once
// A light: directional (the sun; shines along the object's forward axis) or point (falls off to
// nothing at `range`). Effects change `color` and `intensity` while the game runs.

#include <glm/glm.hpp>

#include "platform/core/type_registry.h"
#include "platform/render/drawables.h"

namespace aloft {

enum class LightKind { Directional, Point };

class Light : public Behaviour {
 public:
  static void describe(TypeBuilder<Light>& type);

  LightKind kind = LightKind::Directional;
  glm::vec4 color{1.0f};
  float intensity = 1.0f;
  float range = 20.0f;  // metres, point lights only

  void activated() override;
  void deactivated() override;

 private:
  friend class Drawables;
  Drawables::Slot drawSlot_;
};

template <>
struct FieldCodec<LightKind> {
  static std::string kind() { return "light kind"; }
  static bool read(const Json& j, LightKind& out, LoadContext& ctx);
};

}  // namespace aloft
