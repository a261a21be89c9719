#include "platform/render/render_settings.h"

#include "platform/core/world.h"

namespace aloft {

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
