/*
 * Plays the game like a person: it presses panel buttons, steers through the level's gates and
 * logs the outcome. beforeFrame() runs it all, taking its panels from the flight-school manager if
 * there is one and from the running mode otherwise. Both paths fill the same Screens structure, so
 * pressButtons() and fly() serve both. fly() turns the aircraft's state and the next gate into
 * stick values through steerTowards() and writes them to the input axes. What it remembers between
 * frames lasts for one scene load.
 */
#include "game/autopilot.h"

#include <algorithm>
#include <cmath>

#include "flight/aeroplane_controller.h"
#include "flight/aeroplane_user_control_4axis.h"
#include "flight/rotor_spin.h"
#include "flightschool/flight_school_manager.h"
#include "flightschool/level_objects.h"
#include "flightschool/selected_lesson.h"
#include "missions/running_mode.h"
#include "missions/timer.h"
#include "platform/ads/test_ad_network.h"
#include "platform/core/input_tap.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"

namespace aloft {

namespace {

// Must not exceed a profile's safeAltitude: std::clamp in fly() needs its lower bound to be no
// greater than its upper.
constexpr float kLowestFloor = 6.0f;     // a lesson's touch-down gate brings the floor down to this
constexpr float kFloorBelowGate = 8.0f;  // how far below a low gate the floor sits
constexpr float kMaxClimb = 0.45f;       // radians of nose-up
constexpr float kMaxDive = 0.30f;        // radians of nose-down
constexpr double kHumanPause = 0.6;      // real seconds a person takes to read a panel

float clampUnit(float v) {
  return std::clamp(v, -1.0f, 1.0f);
}

// An unset panel counts as hidden.
bool shows(const Ref<SceneObject>& panel) {
  return panel && panel->activeInHierarchy();
}

}  // namespace

// Computes the stick from the current state alone, with no memory between calls. Negative pitch
// raises the nose. Near the ground the runway and floor rules below override the steering towards
// the target.
StickInputs steerTowards(const FlightState& s, const glm::vec3& target, float floor,
                         const FlightProfile& profile) {
  StickInputs out;
  const glm::vec3 to = target - s.position;
  // The target as seen from the aircraft: x is sideways, z is ahead. The floor of 1 on z below
  // keeps the heading error within a quarter turn even for a target behind.
  const glm::vec3 local = glm::inverse(s.rotation) * to;

  // Roll: bank towards the target; the bank turns the aircraft by itself.
  const float headingError = std::atan2(local.x, std::max(local.z, 1.0f));
  // A heading error of 0.1 rad asks for 0.25 rad of bank, if maxBank allows it; from wings level
  // that gives a roll of 0.75.
  const float wantedBank = std::clamp(2.5f * headingError, -profile.maxBank, profile.maxBank);
  out.roll = clampUnit(3.0f * (wantedBank - s.rollAngle));

  // Pitch: hold the flight-path angle that reaches the target's height; a bank needs nose-up.
  const float horizontal = std::max(std::hypot(to.x, to.z), 1.0f);
  // A target 100 ahead and 20 higher asks for about 0.2 rad of climb; with the nose level and no
  // bank, the pitch is about -0.6.
  const float wantedClimb = std::clamp(std::atan2(to.y, horizontal), -kMaxDive, kMaxClimb);
  const float noseUp = -s.pitchAngle;
  // The squared sine is the same for a left and a right bank, and zero with the wings level.
  const float bankLift = std::sin(s.rollAngle) * std::sin(s.rollAngle);
  out.pitch = clampUnit(-3.0f * (wantedClimb - noseUp) - 0.6f * bankLift);

  if (s.forwardSpeed < profile.rotateSpeed && s.altitude < 12.0f) {
    out = {};          // on the runway: keep straight and let the wheels roll
    out.roll = 1e-4f;  // not exactly 0, so the wings are held level by the bot, not auto-level
  } else if (s.altitude < floor && s.forwardSpeed >= profile.rotateSpeed) {
    // Too low but fast enough to fly: at least half nose-up, with min keeping a stronger pull such
    // as -0.8, while the roll goes back to level instead of chasing the target.
    out.pitch = std::min(out.pitch, -0.5f);
    out.roll = clampUnit(-2.0f * s.rollAngle);
  }
  // Neither axis leaves here as an exact zero; the pitch cleared on the runway becomes 1e-4.
  if (out.roll == 0.0f) out.roll = 1e-4f;
  if (out.pitch == 0.0f) out.pitch = 1e-4f;
  return out;
}

void Autopilot::closeWatchedAdvert() {
  // In the window a person watches the test adverts; like one, the bot closes each once its
  // countdown has run out.
  auto* ads = dynamic_cast<TestAdNetwork*>(world_.findService<Ads>());
  // A missing ad service or one of another kind fails the cast, and nothing is closed.
  if (!ads) return;
  ads->screenInto(advertScreen_);
  if (const auto& shown = advertScreen_.fullscreen; shown && shown->secondsLeft <= 0.0) {
    world_.log().write("Autopilot: closes the advert");
    ads->closeAdvert();
    reportAct(world_, InputTap::Act::AdvertClosed);
  }
}

// Compares the count of loads, not the scene's name, so replaying the same scene also starts over.
// It must run before anything else in the frame, or the old scene's aircraft, route and lesson
// groups would still be in use.
void Autopilot::startOverOnANewScene() {
  const std::uint64_t loads = world_.scenes().loadsCompleted();
  if (loads == sceneLoads_) return;
  sceneLoads_ = loads;
  route_ = RouteProgress{};
  profile_ = kAeroplane;
  startPressed_ = false;
  throttleTapped_ = false;
  reported_ = false;
  readySince_ = -1.0;
  aircraft_ = nullptr;
  lessons_.clear();
  levelNumber_ = 0;
}

// A flight-school manager takes precedence over a running mode. Buttons are handled before the
// outcome, and once a win or fail panel shows the stick is centred instead of flown.
void Autopilot::beforeFrame() {
  startOverOnANewScene();
  closeWatchedAdvert();
  if (FlightSchoolManager* school = live<FlightSchoolManager>(world_)) {
    flyLesson(*school);
    return;
  }
  ModeManager* mode = runningMode(world_);
  if (!mode) return;
  const ModeManager::Screens screens = mode->screens();
  pressButtons(screens);
  reportOutcome(screens);
  if (shows(screens.winPanel) || shows(screens.failPanel)) return releaseStick();
  if (AeroplaneController* plane = aircraft()) {
    fly(*plane, screens);
  } else {
    releaseStick();
  }
}

// Returns the aircraft to fly, or null while there is none. The first active one found through the
// user control is kept in aircraft_; while it is held no search is made, and it is reported as
// null whenever it is switched off.
AeroplaneController* Autopilot::aircraft() {
  if (AeroplaneController* held = aircraft_.get())
    return held->isActiveAndEnabled() ? held : nullptr;
  if (AeroplaneUserControl4Axis* pilot = live<AeroplaneUserControl4Axis>(world_))
    if (auto* plane = pilot->object().component<AeroplaneController>();
        plane && plane->isActiveAndEnabled())
      aircraft_ = plane;
  return aircraft_.get();
}

// Axes are centred explicitly, so the last steering values do not stay in force.
void Autopilot::releaseStick() {
  world_.input().setAxis("Mouse X", 0.0f);
  world_.input().setAxis("Mouse Y", 0.0f);
}

// Clicks at most one button, the first clickable one below root, and returns what click()
// reported. An unset or hidden root gives false.
bool Autopilot::clickFirstButtonIn(SceneObject* root) {
  if (!root || !root->activeInHierarchy()) return false;
  std::vector<Button*> buttons;
  root->componentsInChildren<Button>(buttons);
  for (Button* button : buttons) {
    if (!button->clickable()) continue;
    world_.log().writef("Autopilot: clicks {}", button->object().path());
    return button->click();
  }
  return false;
}

// Makes at most one press per pause, in a fixed order: objective panel, start button, throttle.
// readySince_ holds when something to press appeared, with -1 for nothing waiting: a panel first
// seen at 10.0 s is pressed from 10.6 s on.
void Autopilot::pressButtons(const ModeManager::Screens& screens) {
  // A person takes a moment before pressing what has just appeared.
  const double now = world_.time().realTime();
  const bool somethingToPress =
      (screens.objectivePanel && screens.objectivePanel->activeInHierarchy()) ||
      (screens.startEngine && screens.startEngine->activeInHierarchy() && !startPressed_) ||
      (screens.flightControls && screens.flightControls->activeInHierarchy() && !throttleTapped_);
  if (!somethingToPress) {
    readySince_ = -1.0;
    return;
  }
  if (readySince_ < 0.0) readySince_ = now;
  if (now - readySince_ < kHumanPause) return;
  // Restarts the pause, so the next press waits its own 0.6 s, also when this attempt finds
  // nothing clickable.
  readySince_ = -1.0;

  if (clickFirstButtonIn(screens.objectivePanel.get())) return;
  if (SceneObject* start = screens.startEngine.get();
      start && start->activeInHierarchy() && !startPressed_) {
    if (Button* button = start->component<Button>(); button && button->clickable()) {
      world_.log().writef("Autopilot: clicks {}", start->path());
      // Keeps the click's result: a click that did not take leaves the flag false and is tried
      // again after another pause.
      startPressed_ = button->click();
      return;
    }
  }
  if (!throttleTapped_) {
    AeroplaneUserControl4Axis* controls = live<AeroplaneUserControl4Axis>(world_);
    if (controls && controls->isActiveAndEnabled())
      if (Button* throttle = controls->button.get(); throttle && throttle->clickable()) {
        world_.log().writef("Autopilot: clicks {}", throttle->object().path());
        throttle->click();
        // Set whatever click() returns, so the throttle is tapped once per scene.
        throttleTapped_ = true;
      }
  }
}

// Aims at the next gate, then at the last one once none is left. With no gate at all it aims 100
// units along the world's z axis from where the aircraft is.
glm::vec3 Autopilot::currentTarget(const glm::vec3& position) {
  if (const auto gate = route_.next(position)) return *gate;
  return route_.last().value_or(position + glm::vec3(0, 0, 100));
}

void Autopilot::fly(AeroplaneController& plane, const ModeManager::Screens& screens) {
  SceneObject* level = activeLevel(screens);
  // Route and flight profile are set up here when the active level is not the one being followed,
  // not on each frame.
  if (level && !route_.following(level)) {
    if (!route_.follow(*level, plane.transform().position()))
      world_.log().writef("Autopilot: level \"{}\" has no Route to follow", level->name());
    // An aircraft with rotors is flown as a helicopter.
    std::vector<RotorSpin*> rotors;
    plane.object().componentsInChildren<RotorSpin>(rotors);
    profile_ = rotors.empty() ? kAeroplane : kHelicopter;
  }

  FlightState state;
  state.position = plane.transform().position();
  state.rotation = plane.transform().rotation();
  state.forwardSpeed = plane.ForwardSpeed();
  state.rollAngle = plane.RollAngle();
  state.pitchAngle = plane.PitchAngle();
  state.altitude = plane.Altitude();
  // In a lesson, a gate at height 20 gives a floor of 12, while one at 5 would give -3 and is held
  // at 6. safeAltitude caps both.
  const glm::vec3 target = currentTarget(state.position);
  // A lesson's low gates (fly low, touch down) bring the floor down to just below them.
  const float floor =
      live<FlightSchoolManager>(world_)
          ? std::clamp(target.y - kFloorBelowGate, kLowestFloor, profile_.safeAltitude)
          : profile_.safeAltitude;
  const StickInputs stick = steerTowards(state, target, floor, profile_);
  world_.input().setAxis("Mouse X", stick.roll);
  world_.input().setAxis("Mouse Y", stick.pitch);
  // Turning is left to the bank, so this axis stays centred.
  world_.input().setAxis("Horizontal", 0.0f);
}

// Writes one line per scene load, for a win or a failure, whichever panel is found first.
void Autopilot::reportOutcome(const ModeManager::Screens& screens) {
  // The level as stored when the scene began: a click on Next in the win panel's first frame
  // has moved the stored index on already.
  if (levelNumber_ == 0) levelNumber_ = world_.store().readInt(screens.levelIndexKey) + 1;
  if (reported_) return;
  const int level = levelNumber_;
  const Timer* timer = live<Timer>(world_);
  const double spent = timer ? timer->timeSpent : 0.0;
  // Time used plus time left gives the full limit: 70 and 50 make 120. Without a Timer both
  // figures are 0.
  const double limit = timer ? timer->timeSpent + timer->time : 0.0;
  if (screens.winPanel && screens.winPanel->activeInHierarchy()) {
    reported_ = true;
    world_.log().writef(
        "Autopilot: won level {} in {:.1f} s of {:.0f} s; the win panel shows {} coins", level,
        spent, limit, screens.winCoins ? screens.winCoins->text : std::string("?"));
  } else if (screens.failPanel && screens.failPanel->activeInHierarchy()) {
    reported_ = true;
    world_.log().writef("Autopilot: failed level {} after {:.1f} s", level, spent);
  }
}

}  // namespace aloft

namespace aloft {

// Dresses the school's panels up as a mode's Screens so the shared button and flying code can be
// used. The fields a lesson does not fill, such as startEngine, keep their defaults, and the
// outcome goes through reportLesson() instead.
void Autopilot::flyLesson(FlightSchoolManager& school) {
  // Filled once per scene load. It is a member because screens.levels points to it while fly()
  // runs.
  if (lessons_.empty()) lessons_.assign(school.lessonGroups.begin(), school.lessonGroups.end());
  ModeManager::Screens screens;
  screens.levels = &lessons_;
  screens.objectivePanel = school.instructionPanel;
  screens.flightControls = school.flightControls;
  screens.winPanel = school.levelcompletepanel;
  screens.failPanel = school.levelfailpanel;
  pressButtons(screens);
  reportLesson(school);
  if (shows(screens.winPanel) || shows(screens.failPanel)) return releaseStick();
  if (AeroplaneController* plane = aircraft()) {
    fly(*plane, screens);
  } else {
    releaseStick();
  }
}

void Autopilot::reportLesson(FlightSchoolManager& school) {
  // The lesson chosen when the scene began: Next on the complete panel's first frame has moved
  // the choice on already.
  if (levelNumber_ == 0) levelNumber_ = SelectedLesson::of(school.world()).number;
  if (reported_) return;
  const int lesson = levelNumber_;
  // Guards the table lookup; with no lesson chosen the number is 0 and nothing is reported.
  if (lesson < 1 || lesson > static_cast<int>(LevelObjects::lessons().size())) return;
  const float limit = LevelObjects::lessons()[lesson - 1].seconds;
  // Uses the same table that LevelObjects sets secondsLeft from: a 180 s lesson with 60 s left
  // took 120 s.
  const float spent = limit - school.secondsLeft;
  if (school.levelcompletepanel && school.levelcompletepanel->activeInHierarchy()) {
    reported_ = true;
    world_.log().writef("Autopilot: completed lesson {} in {:.1f} s of {:.0f} s", lesson, spent,
                        limit);
  } else if (school.levelfailpanel && school.levelfailpanel->activeInHierarchy()) {
    reported_ = true;
    world_.log().writef("Autopilot: failed lesson {} after {:.1f} s", lesson, spent);
  }
}

}  // namespace aloft
