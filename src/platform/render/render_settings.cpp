#include "platform/render/render_settings.h"

#include "platform/core/world.h"

namespace aloft {

float RenderSettings::particleShare() const {
  if (quality_ <= 0) return 0.35f;
  if (quality_ == 1) return 0.65f;
  return 1.0f;
}

RenderSettings& renderSettings(World& world) {
  return world.service<RenderSettings>();
}

void Sky::describe(TypeBuilder<Sky>& type) {
  type.field("material", &Sky::material);
}

void Sky::created() {
  renderSettings(world()).setSky(material);
}

void Sky::destroyed() {
  renderSettings(world()).resetSky();
}

}  // namespace aloft
