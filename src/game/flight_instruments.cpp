#include "game/flight_instruments.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "flight/aeroplane_controller.h"
#include "flight/aeroplane_user_control_4axis.h"
#include "flightschool/flight_school_manager.h"
#include "missions/running_mode.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh_renderer.h"

namespace aloft {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kShadowLift = 0.2f;  // above the ground, so it never flickers into it
constexpr int kMostRayHops = 6;      // past the aircraft's own parts and trigger volumes

// Rewrites the text only when the shown whole number changes.
void setText(Text* text, int value, int& shown, std::string_view unit) {
  if (!text || value == shown) return;
  shown = value;
  text->text = std::to_string(value);
  text->text += unit;
}

bool onWheels(const AeroplaneController& plane) {
  std::vector<WheelCollider*> wheels;
  plane.object().componentsInChildren(wheels);
  return std::any_of(wheels.begin(), wheels.end(),
                     [](const WheelCollider* w) { return w->isGrounded(); });
}

}  // namespace

void FlightInstruments::describe(TypeBuilder<FlightInstruments>& type) {
  type.field("speedText", &FlightInstruments::speedText);
  type.field("heightText", &FlightInstruments::heightText);
  type.field("kmhPerUnitSpeed", &FlightInstruments::kmhPerUnitSpeed);
  type.field("throttleText", &FlightInstruments::throttleText);
  type.field("throttleBar", &FlightInstruments::throttleBar);
  type.field("guideArrow", &FlightInstruments::guideArrow);
  type.field("groundShadow", &FlightInstruments::groundShadow);
  type.field("guideAhead", &FlightInstruments::guideAhead);
  type.field("guideAbove", &FlightInstruments::guideAbove);
  type.field("guideHideDistance", &FlightInstruments::guideHideDistance);
  type.field("shadowFadeHeight", &FlightInstruments::shadowFadeHeight);
}

void FlightInstruments::activated() {
  showMarkers(false);  // until the first frame has placed them
}

void FlightInstruments::deactivated() {
  showMarkers(false);
}

// Either marker may be unset. The place methods switch each one on again by their own conditions.
void FlightInstruments::showMarkers(bool on) {
  if (SceneObject* arrow = guideArrow.get()) arrow->setActive(on);
  if (SceneObject* shadow = groundShadow.get()) shadow->setActive(on);
}

AeroplaneUserControl4Axis* FlightInstruments::controls() {
  AeroplaneUserControl4Axis* c = live<AeroplaneUserControl4Axis>(world());
  return c && c->isActiveAndEnabled() ? c : nullptr;
}

void FlightInstruments::frame() {
  AeroplaneUserControl4Axis* pilot = controls();
  AeroplaneController* plane = pilot ? pilot->object().component<AeroplaneController>() : nullptr;
  if (!plane) {
    showMarkers(false);
    return;
  }
  const std::optional<GroundBelow> ground = groundBelow(*plane);
  showReadings(*plane, pilot->leverPosition(), ground);
  placeShadow(ground);
  placeGuide(*plane);
}

// Casts straight down and steps through the aircraft's own body and triggers until something solid
// is hit. Gives nothing if the ray meets nothing or every hop is used up.
std::optional<GroundBelow> FlightInstruments::groundBelow(const AeroplaneController& plane) {
  const glm::vec3 from = plane.transform().position();
  const Rigidbody* own = plane.object().component<Rigidbody>();
  glm::vec3 origin = from;
  for (int hop = 0; hop < kMostRayHops; ++hop) {
    const auto hit = world().physics().raycast(origin, -kUp);
    if (!hit) return std::nullopt;
    const bool passThrough =
        (own && hit->rigidbody == own) || (hit->collider && hit->collider->isTrigger);
    // Height is measured from the aircraft, not from origin, which may have moved down past
    // earlier hits.
    if (!passThrough) return GroundBelow{hit->point, hit->normal, from.y - hit->point.y};
    // Restarts just under the surface hit, so the next ray does not meet the same one again.
    origin = hit->point - 0.05f * kUp;
  }
  return std::nullopt;
}

void FlightInstruments::showReadings(const AeroplaneController& plane, float lever,
                                     const std::optional<GroundBelow>& ground) {
  // The airspeed is the speed through the air whichever way it points: mid-loop, where the
  // nose and the flight path part, it is not the speed along the nose.
  const Rigidbody* body = plane.object().component<Rigidbody>();
  const float airspeed = body ? glm::length(body->velocity()) : plane.ForwardSpeed();
  const int speed = static_cast<int>(std::lround(airspeed * kmhPerUnitSpeed));
  setText(speedText.get(), speed, shownSpeed_, " km/h");
  // Height from the aircraft's own ray down; in the air it never reads 0.
  const float height = ground ? ground->height : plane.transform().position().y;
  int metres = std::max(0, static_cast<int>(std::lround(height)));
  if (metres == 0 && !onWheels(plane)) metres = 1;
  setText(heightText.get(), metres, shownHeight_, " m");
  const int percent = static_cast<int>(std::lround(std::clamp(lever, 0.0f, 1.0f) * 100.0f));
  setText(throttleText.get(), percent, shownThrottle_, "%");
  if (Image* bar = throttleBar.get()) bar->fillAmount = std::clamp(lever, 0.0f, 1.0f);
}

void FlightInstruments::placeShadow(const std::optional<GroundBelow>& ground) {
  SceneObject* shadow = groundShadow.get();
  if (!shadow) return;
  // Being below the fade height also keeps nearness above zero in the sums that follow.
  const bool shown = ground && ground->height < shadowFadeHeight;
  shadow->setActive(shown);
  if (!shown) return;
  // Near the ground the shadow is dark and as wide as the aircraft; higher up it shrinks a
  // little and fades, which is how the eye judges height over flat ground.
  const float nearness = 1.0f - ground->height / shadowFadeHeight;
  Transform& t = shadow->transform();
  t.setPosition(ground->point + ground->normal * kShadowLift);
  // Tilts the flat disc from upright to the slope of the ground; glm::rotation needs both vectors
  // at unit length.
  t.setRotation(glm::rotation(kUp, glm::normalize(ground->normal)));
  // At half the default fade height, 125 units, nearness is 0.5, giving a width of 6.5 and an
  // opacity of 0.25.
  const float width = 4.0f + 5.0f * nearness;
  t.setLocalScale({width, 0.02f, width});
  if (MeshRenderer* disc = shadow->component<MeshRenderer>())
    disc->material.opacity = 0.1f + 0.3f * nearness;
}

void FlightInstruments::placeGuide(const AeroplaneController& plane) {
  SceneObject* arrow = guideArrow.get();
  if (!arrow) return;
  const glm::vec3 position = plane.transform().position();
  std::optional<glm::vec3> target;
  SceneObject* level = nullptr;
  if (ModeManager* mode = runningMode(world())) {
    level = activeLevel(mode->screens());
  } else if (FlightSchoolManager* school = live<FlightSchoolManager>(world())) {
    for (const Ref<SceneObject>& lesson : school->lessonGroups)
      if (lesson && lesson->activeSelf()) level = lesson.get();
  }
  if (level) {
    if (!route_.following(level)) route_.follow(*level, position);
    target = route_.next(position);
  }
  // Close to the gate the gate itself is the guide, and the arrow would only hide it.
  const bool shown = target && glm::distance(*target, position) > guideHideDistance;
  arrow->setActive(shown);
  if (!shown) return;
  glm::vec3 flatForward = plane.transform().forward();
  flatForward.y = 0.0f;
  if (glm::dot(flatForward, flatForward) < 1e-6f) flatForward = {0.0f, 0.0f, 1.0f};
  const glm::vec3 at = position + glm::normalize(flatForward) * guideAhead + kUp * guideAbove;
  Transform& t = arrow->transform();
  t.setPosition(at);
  if (glm::length(*target - at) > 1e-3f) t.setRotation(lookRotation(*target - at));
}

}  // namespace aloft
