#pragma once
// What the whole scene is drawn with besides its objects: the sky material, and the player's
// graphics quality (0 low, 1 medium, 2 high): low thins the particle effects, high smooths edges.
// Behaviours set it (a mode manager picks the level's sky); a `Sky` component in a scene file sets
// it when the scene starts, and a scene without one gets the default sky.

#include <string_view>

#include "platform/core/handle.h"
#include "platform/core/service.h"
#include "platform/core/type_registry.h"
#include "platform/render/sky_material.h"

namespace aloft {

class RenderSettings : public Service {
 public:
  const SkyMaterial& sky() const { return sky_; }
  void setSky(const SkyMaterial& sky) { sky_ = sky; }
  void resetSky() { sky_ = SkyMaterial{}; }

  int quality() const { return quality_; }
  void setQuality(int quality) { quality_ = quality; }
  // The share of each effect's particles that is emitted at this quality (low thins them).
  float particleShare() const;
  // Samples per pixel the scene is drawn with: 4 at high (smooth runway and wing edges), else 1.
  int antialiasing() const { return quality_ >= 2 ? 4 : 1; }
  // Whether any frame is drawn (false headless): particles, which only show, are then not moved.
  bool framesDrawn() const { return framesDrawn_; }
  void setFramesDrawn(bool drawn) { framesDrawn_ = drawn; }

 private:
  SkyMaterial sky_;
  int quality_ = 1;
  bool framesDrawn_ = true;
};

RenderSettings& renderSettings(World& world);

// The graphics quality a renderer draws well by default: high on a graphics card, medium on a
// software renderer (where smoothing edges doubles the cost of a frame). Takes GL_RENDERER's text.
int defaultGraphicsQuality(std::string_view rendererName);
// The share of a screen's pixels its 3D scene is drawn at by default, for a screen of
// `pixelsPerPoint` (a phone's 3, a desktop's 1): the scene keeps at most
// kDefaultScenePixelsPerPoint of them per point, where a denser scene shows little more and costs a
// frame much more (the interface, drawn over it at every pixel, stays sharp).
inline constexpr float kDefaultScenePixelsPerPoint = 1.5f;
float defaultRenderScale(float pixelsPerPoint);

// Sets the scene's sky when its object starts; the default sky returns when it is destroyed.
class Sky : public Behaviour {
 public:
  static void describe(TypeBuilder<Sky>& type);

  SkyMaterial material;

  void created() override;
  void destroyed() override;
};

}  // namespace aloft
