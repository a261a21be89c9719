#pragma once
// One frame as a front-end sees it: a plain value the runtime fills after the frame has run and a
// front-end draws, records or ignores. Nothing in it points into the scene, so a front-end needs
// no knowledge of behaviours. Poses are the ones to draw: bodies moved by physics are blended
// between their last two steps by `stepFraction`, and what hangs below them or follows them moves
// with them. World axes are left-handed, +Y up, +Z forward.

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ads.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/sky_material.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"

namespace aloft {

struct CameraView {
  glm::mat4 toWorld{1.0f};    // the camera's drawn pose; it looks along its +Z
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;      // metres
  float farClip = 4000.0f;    // metres
  glm::vec3 position() const { return glm::vec3(toWorld[3]); }
  // World to eye space for GL: the camera looks down -Z, and our +Z forward is mirrored there.
  glm::mat4 view() const;
  glm::mat4 projection(float aspect) const;
};

struct LightView {
  LightKind kind = LightKind::Directional;
  glm::vec3 colour{1.0f};            // colour × intensity
  glm::vec3 towards{0.0f, 1.0f, 0};  // directional: unit vector towards the light
  glm::vec3 position{0.0f};          // point lights
  float range = 20.0f;               // metres, point lights
};

struct MeshView {
  MeshShape shape;  // the cube unless set
  glm::mat4 toWorld{1.0f};
  glm::vec4 colour{1.0f};  // alpha already includes the material's opacity
  glm::vec3 emissive{0.0f};
  bool transparent() const { return colour.w < 0.999f; }
};

struct ParticleView {
  glm::vec3 position{0.0f};  // world, metres
  float size = 0.1f;         // metres across
  glm::vec4 colour{1.0f};
  bool additive = false;  // glows: added onto what is behind
};

// One laid-out user-interface element with what it draws, tints applied, in window pixels
// (origin top-left, +Y down).
struct UiImageView {
  ImageShape shape = ImageShape::Rect;
  glm::vec4 colour{1.0f};
  float cornerRadius = 0.0f;  // pixels
  bool outline = false;
  float fill = 1.0f;  // 0..1 of the width, from the left
  IconRef icon;       // none unless set
  glm::vec4 iconColour{1.0f};
};
struct UiSliderView {
  float value = 0.0f;  // 0..1
  bool showHandle = true;
  glm::vec4 background{0.0f}, fill{0.0f}, handle{0.0f};
};
struct UiScrollbarView {
  float value = 0.0f;  // 0..1, where the handle sits
  float size = 0.2f;   // handle length, share of the bar
  ScrollDirection direction = ScrollDirection::BottomToTop;
  glm::vec4 background{0.0f}, handle{0.0f};
};
struct UiTextView {
  std::string text;
  float pixels = 32.0f;  // line height
  glm::vec4 colour{1.0f};
  glm::vec2 align{0.5f};  // 0,0 bottom-left .. 1,1 top-right
  bool bold = false;
  bool shadow = true;
};
struct UiView {
  Rect rect;
  float scale = 1.0f;  // window pixels per canvas unit
  std::optional<UiImageView> image;
  std::optional<UiSliderView> slider;
  std::optional<UiScrollbarView> scrollbar;
  std::optional<UiTextView> text;
};

struct FrameSnapshot {
  double stepFraction = 0.0;          // 0..1 between the last two physics steps
  glm::vec2 viewPixels{0.0f};         // what the UI was laid out for
  std::optional<CameraView> camera;   // none: only the sky colour and the UI show
  std::optional<glm::vec3> followed;  // where what the camera follows is drawn, if it follows one
  SkyMaterial sky;
  int antialiasing = 1;  // samples per pixel the scene is drawn with (the graphics quality)
  std::vector<LightView> lights;  // none: the sun lights the scene
  std::vector<MeshView> meshes;
  std::vector<ParticleView> particles;
  std::vector<UiView> ui;  // in draw order
  AdScreen adverts;
  std::string
      notice;  // the runtime's own line over everything (progress not kept, no tilt), or empty
};

}  // namespace aloft
