/*
 * Replays a kept track as a see-through aircraft and shows the time gap at checkpoints. begin only
 * finds the level and forgets old objects; afterFrame does the rest, building the ghost once the
 * player's aircraft exists and then moving it by the level timer. The HUD label is made at the
 * first checkpoint that needs it, and afterwards hidden and shown again. World objects are held
 * through Refs, which are looked up before each use.
 */
#include "game/ghost_flight.h"

#include <fmt/format.h>

#include <cmath>
#include <vector>

#include "platform/render/mesh_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace aloft {

namespace {

constexpr glm::vec4 kGhostColour{0.85f, 0.95f, 1.0f, 1.0f};
constexpr glm::vec3 kGhostGlow{0.25f, 0.3f, 0.35f};
constexpr glm::vec4 kAhead{0.45f, 1.0f, 0.5f, 1.0f};
constexpr glm::vec4 kBehind{1.0f, 0.55f, 0.45f, 1.0f};

}  // namespace

std::string GhostFlight::differenceText(double seconds) {
  // Rounded before the sign is chosen, so -0.04 gives "0.0 s" and not a minus zero.
  const double tenths = std::round(seconds * 10.0) / 10.0;
  if (tenths < 0.0) return fmt::format("\u2212{:.1f} s", -tenths);
  if (tenths > 0.0) return fmt::format("+{:.1f} s", tenths);
  return "0.0 s";
}

void GhostFlight::begin(World& world) {
  level_.find(world);
  ghost_.reset();
  difference_.reset();
}

// A see-through copy of every mesh of the player's aircraft, laid out as the aircraft is.
void GhostFlight::build(World& world, const AeroplaneController& plane) {
  SceneObject& ghost = world.createObject("Ghost");
  // Kept inactive until its parts are laid out and it stands at the track's start, so it isn't
  // seen half built.
  ghost.setActive(false);
  const SceneObject& aircraft = plane.object();
  const glm::vec3 origin = aircraft.transform().position();
  const glm::quat toLocal = glm::inverse(aircraft.transform().rotation());
  std::vector<MeshRenderer*> meshes;
  aircraft.componentsInChildren(meshes);
  for (const MeshRenderer* mesh : meshes) {
    const Transform& part = mesh->object().transform();
    SceneObject& copy = world.createObject(mesh->object().name(), &ghost);
    // The part's place as seen from the aircraft: with the aircraft unturned at x = 100, a part at
    // x = 103 gets 3.
    copy.transform().setLocalPosition(toLocal * (part.position() - origin));
    copy.transform().setLocalRotation(toLocal * part.rotation());
    // The copies hang straight under the ghost, not nested as the parts may be, so each takes its
    // part's full world scale.
    copy.transform().setLocalScale(part.lossyScale());
    MeshRenderer& look = copy.addComponent<MeshRenderer>();
    look.mesh = mesh->mesh;
    look.material = {kGhostColour, kGhostGlow, kOpacity};
  }
  const GhostPose start = best_.at(0.0f);
  ghost.transform().setPosition(start.position);
  ghost.transform().setRotation(start.rotation);
  ghost.setActive(true);
  ghost_ = ghost.ref();
}

void GhostFlight::showDifference(World& world, double seconds) {
  if (!difference_) {
    SceneObject* canvas = world.find("Canvas");
    if (!canvas) return;
    SceneObject& label = world.createObject("Ghost Difference", canvas);
    auto& rect = label.addComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 1.0f};
    rect.position = {0.0f, -150.0f};
    rect.size = {360.0f, 64.0f};
    Text& text = label.addComponent<Text>();
    text.fontSize = 52.0f;
    text.bold = true;
    difference_ = &text;
  }
  Text& text = *difference_;
  text.text = differenceText(seconds);
  // The limits match the rounding to tenths: -0.04 reads "0.0 s" in white, -0.06 reads a tenth
  // ahead in green.
  text.color = seconds < -0.05 ? kAhead : seconds > 0.05 ? kBehind : glm::vec4(1.0f);
  text.object().setActive(true);
  differenceUntil_ = world.time().realTime() + kDifferenceShown;
}

// A later afterFrame would build the ghost afresh, so stop calling it once this has run.
void GhostFlight::remove(World& world) {
  if (SceneObject* ghost = ghost_.get()) world.destroy(*ghost);
  if (Text* text = difference_.get()) world.destroy(text->object());
  ghost_.reset();
  difference_.reset();
}

void GhostFlight::afterFrame(World& world) {
  // An empty track has to stop here, because GhostTrack::at needs a pose.
  if (!level_.found() || best_.poses.empty()) return;
  if (!ghost_)
    if (const AeroplaneController* plane = level_.aircraft(world)) build(world, *plane);
  const std::optional<float> time = level_.time(world);
  // Read before update, which counts this frame's checkpoints. With 2 passed before and 1 new, the
  // difference is taken from checkpoints[2]; a track with fewer checkpoints shows none.
  const std::size_t before = level_.passed();
  const std::size_t newly = level_.update(world);
  if (time) {
    if (SceneObject* ghost = ghost_.get()) {
      const GhostPose pose = best_.at(*time);
      ghost->transform().setPosition(pose.position);
      ghost->transform().setRotation(pose.rotation);
    }
    // The difference at the last checkpoint passed this frame, against the ghost's at it.
    if (newly > 0 && before + newly <= best_.checkpoints.size())
      showDifference(world, *time - best_.checkpoints[before + newly - 1]);
  }
  if (Text* text = difference_.get();
      text && text->object().activeSelf() && world.time().realTime() >= differenceUntil_)
    text->object().setActive(false);
}

}  // namespace aloft
