#pragma once
// The pilot's instruments while flying: airspeed, height above the ground, the throttle lever's
// position as a bar, a guide arrow floating ahead of the aircraft that points at the next gate of
// the course, and a shadow on the ground under the aircraft that shrinks and fades with height.
// It sits on the instrument panel inside the flight controls, so it shows while they show; the
// arrow and the shadow are world objects it moves every frame and hides with itself.

#include <optional>

#include "game/route_progress.h"
#include "platform/core/type_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace aloft {

class AeroplaneUserControl4Axis;
class AeroplaneController;

struct GroundBelow {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float height = 0.0f;  // units from the aircraft down to the point
};

class FlightInstruments : public Behaviour {
 public:
  static void describe(TypeBuilder<FlightInstruments>& type);

  Ref<Text> speedText;              // "284 km/h"
  Ref<Text> heightText;             // "55 m"
  Ref<Text> throttleText;           // "100%"
  Ref<Image> throttleBar;           // filled to the lever's position
  Ref<SceneObject> guideArrow;      // optional; points along its +Z
  Ref<SceneObject> groundShadow;    // optional; a flat disc
  float guideAhead = 16.0f;         // units ahead of the aircraft's nose
  float guideAbove = 7.0f;          // units above it
  float guideHideDistance = 90.0f;  // no arrow this close to the gate
  float shadowFadeHeight = 250.0f;  // no shadow from this height up
  // The airspeed's scale. Distances are metres, but the arcade flight model flies its aeroplanes
  // about 2.7 times faster than a real light aeroplane of their size (one lifts off at some
  // 80 units per second, cruises at 120): the dial shows what such an aeroplane would read, 1.35
  // km/h per unit per second (lift-off about 110 km/h, cruise about 165). The helicopters fly at
  // true scale, 3.6 (Rescue's panel sets it).
  float kmhPerUnitSpeed = 1.35f;

  void activated() override;
  void deactivated() override;
  void frame() override;

 private:
  AeroplaneUserControl4Axis* controls();
  std::optional<GroundBelow> groundBelow(const AeroplaneController& plane);
  void showReadings(const AeroplaneController& plane, float lever,
                    const std::optional<GroundBelow>& ground);
  void placeShadow(const std::optional<GroundBelow>& ground);
  void placeGuide(const AeroplaneController& plane);
  void showMarkers(bool on);

  RouteProgress route_;
  int shownSpeed_ = -1, shownHeight_ = -1, shownThrottle_ = -1;
};

}  // namespace aloft
