/*
 * Turns the world's state after a frame into plain values to draw. `buildScene` first works out a
 * world-space offset for the active bodies that are drawn away from their actual pose; the camera,
 * lights and meshes then multiply their own matrices by the offset that applies to them. The
 * offsets stay in `corrections_` until the next `buildScene`, so `drawnPosition` answers for that
 * scene. `buildUi` uses no offsets: it lays the elements out into `layout_` and describes them one
 * by one. Both halves write into a snapshot that may still hold the last frame, so what is absent
 * now has to be cleared.
 */
#include "platform/frame/snapshot_builder.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/input/tilt_control.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/drawables.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/render/render_settings.h"
#include "platform/rigs/camera_rig.h"
#include "platform/rigs/follow_camera.h"
#include "platform/ui/button.h"
#include "platform/ui/progress_notice.h"
#include "platform/ui/slider.h"
#include "platform/ui/status_line.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_scaling.h"

namespace aloft {

namespace {

// Read from the right: takes `from`'s position to the origin, turns by the rotation between the
// two poses, then moves to `to`'s position. It applies to whatever is fixed to the body, not just
// its centre. With no turn, from (10,0,0) to (8,0,0), a child at (10,1,0) goes to (0,1,0) and ends
// at (8,1,0).
glm::mat4 rigidMotion(const Rigidbody::Pose& from, const Rigidbody::Pose& to) {
  return glm::translate(glm::mat4(1.0f), to.position) *
         glm::mat4_cast(to.rotation * glm::inverse(from.rotation)) *
         glm::translate(glm::mat4(1.0f), -from.position);
}

using Corrections = std::vector<SnapshotBuilder::Correction>;

void gatherCorrections(World& world, double fraction, Corrections& corrections) {
  corrections.clear();
  const Physics* physics = world.findService<Physics>();
  if (!physics) return;
  for (std::size_t i = 0; i < physics->bodyCount(); ++i) {
    const Rigidbody& body = physics->body(i);
    // A skipped body adds no offset, so its object is drawn where its transform is, or moves with
    // a body above it.
    if (!body.isActiveAndEnabled()) continue;
    const std::optional<Rigidbody::Pose> drawn = body.drawnPose(fraction);
    if (!drawn) continue;
    // The starting pose is the transform's, because `drawnMatrix` applies the offset to that same
    // transform's matrix. An offset measured from another pose would shift the object by the
    // difference.
    const Rigidbody::Pose actual{body.transform().position(), body.transform().rotation()};
    corrections.push_back({&body.object(), rigidMotion(actual, *drawn)});
  }
}

// The correction of the nearest body at or above `object`, if any.
const glm::mat4* correctionFor(const Corrections& corrections, const SceneObject* object) {
  if (corrections.empty()) return nullptr;
  // Climbs from the object itself, so the nearest body wins and offsets are never chained: they
  // are measured in world space and already hold the body's whole motion. A null `object` skips
  // the loop and gives null, which `drawnCameraMatrix` relies on when nothing is followed.
  for (const SceneObject* o = object; o; o = o->parent())
    for (const SnapshotBuilder::Correction& c : corrections)
      if (c.body == o) return &c.offset;
  return nullptr;
}

glm::mat4 drawnMatrix(const Corrections& corrections, const SceneObject& object) {
  const glm::mat4 actual = object.transform().localToWorld();
  const glm::mat4* offset = correctionFor(corrections, &object);
  // The offset goes on the left because it acts in world space, after the object's own matrix.
  return offset ? *offset * actual : actual;
}

// What the camera's rig or follow camera keeps in view, or null.
const SceneObject* followedBy(const Camera& camera) {
  const SceneObject& object = camera.object();
  const SceneObject* target = nullptr;
  // The rig's target comes first; the follow camera's counts when there is no rig or the rig has
  // no target.
  if (const auto* rig = object.component<CameraRig>()) target = rig->target.get();
  if (const auto* follow = object.component<FollowCamera>(); follow && !target)
    target = follow->target.get();
  return target;
}

// A camera carried by a body moves with it; one that follows a target moves with the target.
glm::mat4 drawnCameraMatrix(const Corrections& corrections, const Camera& camera) {
  const SceneObject& object = camera.object();
  const glm::mat4 actual = object.transform().localToWorld();
  // Only one offset is applied, the camera's own before the target's. If the target is drawn 2 m
  // behind its actual position, the camera moves back by the same 2 m, so the distance between
  // them stays steady on screen.
  if (const glm::mat4* own = correctionFor(corrections, &object)) return *own * actual;
  if (const glm::mat4* followed = correctionFor(corrections, followedBy(camera)))
    return *followed * actual;
  return actual;
}

void addCamera(World& world, const Corrections& corrections, FrameSnapshot& out) {
  // Cleared before the early return, or a world without a camera would go on showing the last
  // one's view.
  out.camera.reset();
  out.followed.reset();
  const Camera* camera = activeCamera(world);
  if (!camera) return;
  CameraView view;
  view.toWorld = drawnCameraMatrix(corrections, *camera);
  view.fieldOfView = camera->fieldOfView;
  view.nearClip = camera->nearClip;
  view.farClip = camera->farClip;
  out.camera = view;
  if (const SceneObject* target = followedBy(*camera))
    out.followed = glm::vec3(drawnMatrix(corrections, *target)[3]);
}

void addLights(const Drawables& all, const Corrections& corrections, FrameSnapshot& out) {
  out.lights.clear();
  for (const Light* light : all.lights()) {
    LightView view;
    view.kind = light->kind;
    view.colour = glm::vec3(light->color) * light->intensity;
    const glm::mat4 pose = drawnMatrix(corrections, light->object());
    // The light shines along its own +Z, and the minus sign points back towards it. The 0 in the
    // fourth place keeps the position out of the direction, and normalizing removes the scale. A
    // light aimed straight down has +Z at (0,-1,0), which gives (0,1,0).
    view.towards = -glm::normalize(glm::vec3(pose * glm::vec4(0, 0, 1, 0)));
    view.position = glm::vec3(pose[3]);
    // A zero or negative range becomes 1 cm.
    view.range = std::max(light->range, 0.01f);
    out.lights.push_back(view);
  }
}

void addMeshes(const Drawables& all, const Corrections& corrections, FrameSnapshot& out) {
  out.meshes.clear();
  for (const MeshRenderer* r : all.meshes()) {
    const float alpha = r->material.alpha();
    // Fully clear meshes are left out, so an index into `out.meshes` need not match one into
    // `all.meshes()`.
    if (alpha <= 0.0f) continue;
    MeshView view;
    view.shape = r->mesh;
    view.toWorld = drawnMatrix(corrections, r->object());
    view.colour = glm::vec4(glm::vec3(r->material.color), alpha);
    view.emissive = r->material.emissive;
    out.meshes.push_back(view);
  }
}

void addParticles(const Drawables& all, FrameSnapshot& out) {
  out.particles.clear();
  for (const ParticleEffect* effect : all.particleEffects()) {
    // The blend style belongs to the effect and is copied to its particles. Their positions are
    // used as they stand, with no body offset.
    const bool additive = effect->style().additive;
    for (const Particle& p : effect->particles())
      out.particles.push_back({p.position, p.size, p.color, additive});
  }
}

// `view` may have described another element last frame, so each optional part is either filled
// again or reset.
void describeElement(const UiElement& e, const UiScaling& scaling, UiView& view) {
  const SceneObject& o = *e.object;
  view.rect = e.rect;
  view.scale = e.scale;
  const Button* button = o.component<Button>();
  // White leaves colours unchanged when multiplied, so an element without an active button keeps
  // its own.
  const glm::vec4 tint = button && button->isActiveAndEnabled() ? button->tint() : glm::vec4(1.0f);

  view.image.reset();
  if (const Image* image = o.component<Image>(); image && image->isActiveAndEnabled()) {
    UiImageView& v = view.image.emplace();
    v.shape = image->shape;
    v.colour = image->color * tint;
    // Canvas units to window pixels: a radius of 8 at scale 1.5 becomes 12.
    v.cornerRadius = image->cornerRadius * e.scale;
    v.outline = image->outline;
    v.fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
    v.icon = image->icon;
    // The icon takes the tint's colour but not its alpha. A tint of (0.5, 0.5, 0.5, 0.5) halves
    // the icon's red, green and blue and leaves its alpha, while the image behind it fades too.
    v.iconColour = image->iconColor * glm::vec4(glm::vec3(tint), 1.0f);
  }
  view.slider.reset();
  if (const Slider* s = o.component<Slider>(); s && s->isActiveAndEnabled())
    view.slider = UiSliderView{s->normalizedValue(), s->showHandle, s->backgroundColor,
                               s->fillColor, s->handleColor};
  view.scrollbar.reset();
  if (const Scrollbar* s = o.component<Scrollbar>(); s && s->isActiveAndEnabled())
    view.scrollbar = UiScrollbarView{s->value(), std::clamp(s->size, 0.0f, 1.0f), s->direction,
                                     s->backgroundColor, s->handleColor};
  if (const Text* t = o.component<Text>(); t && t->isActiveAndEnabled()) {
    // Assigned in place, so a label that keeps its length costs no allocation.
    UiTextView& v = view.text ? *view.text : view.text.emplace();
    v.text.assign(t->text);
    v.pixels = scaling.textPixels(t->fontSize, e.scale);
    v.colour = t->color * tint;
    v.align = t->alignment.point;
    v.bold = t->bold;
    v.shadow = t->shadow;
  } else {
    view.text.reset();
  }
}

}  // namespace

glm::mat4 CameraView::view() const {
  // The inverse gives the camera's own frame, where a point 5 m ahead is (0,0,5); the mirror makes
  // it (0,0,-5), in front of a GL eye.
  const glm::mat4 mirrorZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
  return mirrorZ * glm::inverse(toWorld);
}

glm::mat4 CameraView::projection(float aspect) const {
  return glm::perspective(glm::radians(fittedFieldOfView(fieldOfView, aspect)), aspect, nearClip,
                          farClip);
}

void SnapshotBuilder::buildScene(World& world, FrameSnapshot& out) {
  out.stepFraction = world.stepFraction();
  // Must come before the camera, lights and meshes, which read these offsets.
  gatherCorrections(world, out.stepFraction, corrections_);
  const Drawables& all = drawables(world);
  out.sky = renderSettings(world).sky();
  out.antialiasing = renderSettings(world).antialiasing();
  addCamera(world, corrections_, out);
  addLights(all, corrections_, out);
  addMeshes(all, corrections_, out);
  addParticles(all, out);
  world.ads().screenInto(out.adverts);
}

glm::vec3 SnapshotBuilder::drawnPosition(const SceneObject& object) const {
  // Applies the last build's offsets to the transform as it is now. Before the first build there
  // are none, and the result is the actual position.
  return glm::vec3(drawnMatrix(corrections_, object)[3]);
}

void SnapshotBuilder::buildUi(World& world, glm::vec2 viewPixels, FrameSnapshot& out) {
  out.viewPixels = viewPixels;
  layoutUi(world, viewPixels, layout_);
  const std::vector<UiElement>& elements = layout_.elements;
  // Resized rather than cleared, so surviving views keep their strings' storage for
  // `describeElement` to reuse.
  out.ui.resize(elements.size());
  const UiScaling& scaling = world.service<UiScaling>();
  for (std::size_t i = 0; i < elements.size(); ++i)
    describeElement(elements[i], scaling, out.ui[i]);
  // Progress not kept matters more than a reloaded level, and that more than the steering.
  const ProgressNotice* notice = world.findService<ProgressNotice>();
  const StatusLine* status = world.findService<StatusLine>();
  // Every branch below assigns or clears the notice, so last frame's line cannot linger.
  const TiltControl* tilt = world.findService<TiltControl>();
  if (notice && !notice->text().empty())
    out.notice = notice->text();
  else if (status && !status->text.empty())
    out.notice = status->text;
  else if (const std::string& failure = world.scenes().loadFailure(); !failure.empty())
    out.notice = failure;
  else if (tilt)
    out.notice = tilt->notice();
  else
    out.notice.clear();
}

}  // namespace aloft
