#pragma once
// The autopilot: plays a Career, Survival or Rescue level, or a flight-school lesson, as a person
// would, through the same clicks and the same virtual stick. It closes the objective panel, taps
// start engine and the throttle button, takes off, and flies through the level's route (the
// children of the level's "Route" object, in order) to the finish. It logs what it does, and the
// outcome, so a headless run tells whether a level can be won inside its time.

#include <cstdint>
#include <vector>

#include "flight/aeroplane_controller.h"
#include "game/route_progress.h"
#include "missions/mode_manager.h"
#include "platform/ads/ads.h"
#include "platform/core/world.h"

namespace aloft {

class FlightSchoolManager;

// Stick inputs for one frame, from the aircraft's state and the point it should fly through.
struct StickInputs {
  float roll = 0.0f;   // "Mouse X"
  float pitch = 0.0f;  // "Mouse Y"
};

struct FlightState {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float forwardSpeed = 0.0f;
  float rollAngle = 0.0f;   // radians, positive with the right wing low
  float pitchAngle = 0.0f;  // radians, positive with the nose below the horizon
  float altitude = 0.0f;
};

// How the bot handles the kind of aircraft it flies.
struct FlightProfile {
  float rotateSpeed = 78.0f;   // units/s at which it lifts the nose off the runway; 0 lifts at once
  float safeAltitude = 30.0f;  // below this, once moving, it climbs whatever the route
  float maxBank = 1.0f;        // radians
};
inline constexpr FlightProfile kAeroplane{};
// A helicopter hovers at its pad when released and flies off at once, lower and with less bank.
inline constexpr FlightProfile kHelicopter{0.0f, 12.0f, 0.8f};

// `floor` is the height above the ground below which, once airborne, it climbs whatever the route.
StickInputs steerTowards(const FlightState& state, const glm::vec3& target, float floor = 30.0f,
                         const FlightProfile& profile = kAeroplane);

// The program runs it before every frame, after the devices' input, in the window and headless.
class Autopilot {
 public:
  explicit Autopilot(World& world) : world_(world) {}

  // Sets the controls and presses the buttons for the coming frame.
  void beforeFrame();

 private:
  void closeWatchedAdvert();
  void pressButtons(const ModeManager::Screens& screens);
  void fly(AeroplaneController& plane, const ModeManager::Screens& screens);
  glm::vec3 currentTarget(const glm::vec3& position);
  void reportOutcome(const ModeManager::Screens& screens);
  // A flight-school lesson: the instruction panel's play button, the throttle, then the lesson's
  // gates and its finish, flown as low as each gate asks.
  void flyLesson(FlightSchoolManager& school);
  void reportLesson(FlightSchoolManager& school);
  bool clickFirstButtonIn(SceneObject* root);
  // The aircraft it flies: the first active one of the level, held for the whole level (none
  // while it is inactive); looked for again only once it is gone.
  AeroplaneController* aircraft();
  // Centres the stick; a level that shows its outcome is flown no further.
  void releaseStick();
  // A new scene (the next level, a restart) is a new level to play from its first button.
  void startOverOnANewScene();

  World& world_;
  std::uint64_t sceneLoads_ = 0;  // the scene loads seen so far
  int levelNumber_ = 0;           // the level being flown, as it was stored when the scene began
  Ref<AeroplaneController> aircraft_;
  RouteProgress route_;
  FlightProfile profile_ = kAeroplane;
  bool startPressed_ = false;
  bool throttleTapped_ = false;
  bool reported_ = false;
  double readySince_ = -1.0;
  std::vector<Ref<SceneObject>> lessons_;  // the flight school's lesson groups, in lesson order
  AdScreen advertScreen_;                  // read each frame, its room kept
};

}  // namespace aloft
