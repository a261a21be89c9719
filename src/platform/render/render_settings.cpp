/*
 * Works out default quality and render scale from the renderer and the screen, and lets a Sky
 * component place its material in the world's shared RenderSettings until it is destroyed.
 */
#include "platform/render/render_settings.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/settings/player_settings.h"

namespace aloft {

float RenderSettings::particleShare() const {
  return quality_ <= 0 ? 0.35f : 1.0f;
}

RenderSettings& renderSettings(World& world) {
  return world.service<RenderSettings>();
}

int defaultGraphicsQuality(std::string_view rendererName) {
  for (std::string_view software : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
    if (rendererName.find(software) != std::string_view::npos) return 1;
  return 2;
}

float defaultRenderScale(float pixelsPerPoint) {
  // The negated comparison also sends NaN to kMaxRenderScale. For 3 pixels per point the line
  // below gives 1.5 / 3 = 0.5 before clamping.
  if (!(pixelsPerPoint > kDefaultScenePixelsPerPoint)) return kMaxRenderScale;
  return std::clamp(kDefaultScenePixelsPerPoint / pixelsPerPoint, kMinRenderScale, kMaxRenderScale);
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
