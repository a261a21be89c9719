// The keyboard ramp, the key and pad bindings, and the stick shaping, as tables.

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "app/control_bindings.h"
#include "app/device_input.h"
#include "app/key_axis_ramp.h"
#include "flight/aeroplane_controller.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/tilt_control.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace aloft::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Holds `target` for `seconds` of 60 Hz frames.
float hold(KeyAxisRamp& ramp, float target, float seconds) {
  // Starts from the current value, so zero seconds runs no frames and simply reads the ramp.
  float v = ramp.value();
  // Rounding guards against a quotient just under a whole number: 0.1 s must give 6 frames, where
  // truncation could give 5.
  for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i)
    v = ramp.update(target, kFrame);
  return v;
}

TEST(KeyAxisRamp, BuildsUpGentlyAndSpringsBackQuickly) {
  struct Case {
    float heldSeconds;
    float releasedSeconds;
    // Bounds rather than exact values, as the ramp advances in whole frames and need not land
    // exactly on the ideal curve.
    float low, high;  // the value after both
  };
  constexpr float rise = KeyAxisRamp::kRiseSeconds;
  for (const Case& c : {
           Case{0.1f, 0.0f, 0.02f, 0.04f},      // a tap nudges
           Case{rise / 2, 0.0f, 0.3f, 0.35f},   // half way: a third of full
           Case{rise, 0.0f, 0.999f, 1.0f},      // full after the rise time
           Case{3 * rise, 0.0f, 0.999f, 1.0f},  // and no further
           Case{rise, 0.1f, 0.15f, 0.2f},       // most of the way back in a tenth of a second
           Case{rise, 0.15f, 0.0f, 1e-6f},      // centred within the release time
       }) {
    // A fresh ramp per case, so no deflection carries over from the row before.
    KeyAxisRamp ramp;
    hold(ramp, 1.0f, c.heldSeconds);
    const float v = hold(ramp, 0.0f, c.releasedSeconds);
    EXPECT_GE(v, c.low) << c.heldSeconds << " + " << c.releasedSeconds;
    EXPECT_LE(v, c.high) << c.heldSeconds << " + " << c.releasedSeconds;
  }
}

TEST(KeyAxisRamp, ReversingPassesThroughTheCentreAndIsSymmetric) {
  KeyAxisRamp ramp;
  hold(ramp, 1.0f, 1.0f);
  float previous = ramp.value();
  // Thirty frames are half a second of full opposite key, starting from the full deflection that
  // the one-second hold built up.
  for (int i = 0; i < 30; ++i) {
    const float v = ramp.update(-1.0f, kFrame);
    EXPECT_LE(v, previous) << i;  // never jumps back up
    previous = v;
  }
  KeyAxisRamp mirror;
  hold(mirror, -1.0f, 0.6f);
  KeyAxisRamp plain;
  // The same 36 frames in each direction must give equal and opposite values, so neither side of
  // the stick responds faster.
  EXPECT_FLOAT_EQ(mirror.value(), -hold(plain, 1.0f, 0.6f));
  EXPECT_FLOAT_EQ(mirror.update(-1.0f, -1.0f), mirror.value()) << "a negative frame time is none";
}

// The case the ramp exists for: a pilot holds "nose up" for 1.5 s at cruise speed. With the keys
// straight onto the stick the aeroplane is half way round a loop; ramped, the nose comes up well
// short of vertical.
float noseUpDegreesAfterHolding(bool ramped) {
  World world;
  SceneObject& o = world.createObject("Plane");
  o.addComponent<BoxCollider>().size = {10, 1, 8};
  Rigidbody& body = o.addComponent<Rigidbody>();
  body.useGravity = false;
  AeroplaneController& plane = o.addComponent<AeroplaneController>();
  world.runFrame(kFrame);
  // 80 m/s along +Z, set after the first frame has run, so both variants begin the measured
  // stretch with the same velocity.
  body.setVelocity({0, 0, 80});
  KeyAxisRamp ramp;
  float climbed = 0.0f;
  glm::vec3 forward = o.transform().forward();
  // 90 frames of 1/60 s make the 1.5 s hold. The unramped variant has full deflection from the
  // first frame, the other builds up to it.
  for (int frame = 0; frame < 90; ++frame) {
    const float pitch = ramped ? ramp.update(-1.0f, kFrame) : -1.0f;
    // The flag is raised only around Move, so the controller sees the time state of a physics
    // step; simulate then advances the body by one frame.
    world.time().setInPhysicsStep(true);
    plane.Move(1e-9f, pitch, 0, 0.5f, false);
    world.time().setInPhysicsStep(false);
    world.physics().simulate(kFrame);
    const glm::vec3 now = o.transform().forward();
    // Adds up the turn frame by frame, because the angle between the first and last heading cannot
    // exceed 180 degrees: a turn of 200 would read as 160. The clamp matters because rounding can
    // push the dot product of two unit vectors just past 1, where acos gives NaN.
    climbed += glm::degrees(std::acos(std::clamp(glm::dot(forward, now), -1.0f, 1.0f)));
    forward = now;
  }
  return climbed;
}

TEST(KeyAxisRamp, HoldingNoseUpForOneAndAHalfSecondsNoLongerLoops) {
  const float direct = noseUpDegreesAfterHolding(false);
  const float ramped = noseUpDegreesAfterHolding(true);
  // Puts both angles in the test report, so a change in handling can be followed even while the
  // limits below still hold.
  RecordProperty("direct_degrees", std::to_string(direct));
  RecordProperty("ramped_degrees", std::to_string(ramped));
  EXPECT_GT(direct, 150.0f) << "the fault the ramp mends: keys straight onto the stick";
  EXPECT_LT(ramped, 90.0f) << "direct " << direct;
  // Stricter than the 90 degree limit whenever the direct turn is below 180: at 160 direct, the
  // ramped turn must stay under 80.
  EXPECT_LT(ramped, direct / 2);
}

// SDL's key state array with only `held` down.
std::array<Uint8, SDL_NUM_SCANCODES> keyboard(std::initializer_list<SDL_Scancode> held) {
  // Indexed by scancode, with the braces setting each key to up before the held ones are marked.
  std::array<Uint8, SDL_NUM_SCANCODES> k{};
  for (SDL_Scancode s : held)
    k[s] = 1;
  return k;
}

TEST(ControlBindings, DefaultKeysMapOntoTheAxes) {
  struct Case {
    std::initializer_list<SDL_Scancode> held;
    float roll, pitch, yaw;
    bool brakes;
  };
  const ControlBindings b;
  for (const Case& c : {
           Case{{}, 0, 0, 0, false},
           Case{{SDL_SCANCODE_UP}, 0, 1, 0, false},  // forward: nose down
           Case{{SDL_SCANCODE_S}, 0, -1, 0, false},
           Case{{SDL_SCANCODE_LEFT, SDL_SCANCODE_D}, 0, 0, 0, false},   // opposite keys cancel
           Case{{SDL_SCANCODE_A, SDL_SCANCODE_LEFT}, -1, 0, 0, false},  // two keys, one action
           Case{{SDL_SCANCODE_E, SDL_SCANCODE_SPACE}, 0, 0, 1, true},
           Case{{SDL_SCANCODE_Q, SDL_SCANCODE_RIGHT, SDL_SCANCODE_W}, 1, 1, -1, false},
       }) {
    const auto k = keyboard(c.held);
    // The first action is the -1 end of the axis and the second the +1 end. Both held give 0,
    // while two keys for the same action still give -1 rather than -2.
    EXPECT_EQ(b.keyAxis(ControlAction::RollLeft, ControlAction::RollRight, k.data()), c.roll);
    EXPECT_EQ(b.keyAxis(ControlAction::NoseUp, ControlAction::NoseDown, k.data()), c.pitch);
    EXPECT_EQ(b.keyAxis(ControlAction::YawLeft, ControlAction::YawRight, k.data()), c.yaw);
    EXPECT_EQ(b.held(ControlAction::AirBrakes, k.data()), c.brakes);
  }
}

TEST(ControlBindings, AKeyOrButtonDrivesOneActionAfterRebinding) {
  ControlBindings b;
  b.bindKey(ControlAction::RollLeft, 1, SDL_SCANCODE_W);  // W was nose down
  EXPECT_EQ(b.actionForKey(SDL_SCANCODE_W), ControlAction::RollLeft);
  // Taking W for roll empties the slot it came from, so one key never drives two axes at once.
  EXPECT_EQ(b[ControlAction::NoseDown].keys[1], SDL_SCANCODE_UNKNOWN);
  EXPECT_EQ(b[ControlAction::RollLeft].keys[0], SDL_SCANCODE_LEFT) << "the other slot is kept";
  const auto k = keyboard({SDL_SCANCODE_W});
  EXPECT_EQ(b.keyAxis(ControlAction::NoseUp, ControlAction::NoseDown, k.data()), 0);
  EXPECT_EQ(b.keyAxis(ControlAction::RollLeft, ControlAction::RollRight, k.data()), -1);

  b.bindPadButton(ControlAction::Pause, SDL_CONTROLLER_BUTTON_Y);  // Y was the throttle
  EXPECT_EQ(b.actionForPadButton(SDL_CONTROLLER_BUTTON_Y), ControlAction::Pause);
  EXPECT_EQ(b[ControlAction::Throttle].padButton, SDL_CONTROLLER_BUTTON_INVALID);
  // An action has a single pad button, so giving Pause the Y button leaves Start without an
  // action.
  EXPECT_EQ(b.actionForPadButton(SDL_CONTROLLER_BUTTON_START), std::nullopt);

  b.bindKey(ControlAction::Pause, 0, SDL_SCANCODE_UNKNOWN);  // clearing a slot
  EXPECT_EQ(b.actionForKey(SDL_SCANCODE_ESCAPE), std::nullopt);
}

TEST(ControlBindings, RoundTripThroughJsonAndBadNamesKeepTheirBinding) {
  ControlBindings changed;
  changed.bindKey(ControlAction::Throttle, 1, SDL_SCANCODE_LSHIFT);
  changed.bindPadButton(ControlAction::AirBrakes, SDL_CONTROLLER_BUTTON_B);
  ControlBindings read;
  EXPECT_EQ(read.readJson(changed.toJson()), std::vector<std::string>{});
  // Comparing the JSON forms covers every binding that is written out, not just the two changed
  // here.
  EXPECT_EQ(read.toJson(), changed.toJson());
  EXPECT_EQ(read.actionForKey(SDL_SCANCODE_LSHIFT), ControlAction::Throttle);

  ControlBindings b;
  // Mixes good and bad entries in one document: a list with one unknown key name, an unknown
  // action, a bare string where a list belongs, and valid bindings for pause.
  const auto problems = b.readJson(nlohmann::json::parse(
      R"({"nose-down": ["Up", "Nokey"], "barrel-roll": ["R"], "yaw-left": "Q",
          "pause": ["P"], "pad": {"throttle": "z-button", "pause": "back"}})"));
  // The order is part of the check: actions come in the alphabetical order in which nlohmann::json
  // keeps object keys, then the pad entries. The number in /nose-down/1 is the zero-based place of
  // "Nokey" in its list.
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "/barrel-roll: no such action", "/nose-down/1: not a key name",
                          "/yaw-left: expected a list of at most two key names",
                          "/pad/throttle: not a gamepad button"}));
  // The valid "Up" before it does not save the list; one bad name rejects the whole entry, so W
  // stays in the second slot.
  EXPECT_EQ(b[ControlAction::NoseDown].keys[1], SDL_SCANCODE_W) << "a bad list changes nothing";
  EXPECT_EQ(b.actionForKey(SDL_SCANCODE_ESCAPE), std::nullopt) << "a good entry still applies";
  EXPECT_EQ(b.actionForPadButton(SDL_CONTROLLER_BUTTON_BACK), ControlAction::Pause);
  // The rejected "z-button" leaves the throttle on its default, although pause in the same pad
  // object was changed.
  EXPECT_EQ(b.actionForPadButton(SDL_CONTROLLER_BUTTON_Y), ControlAction::Throttle);
}

TEST(ControlSettings, SticksScaleByTheSensitivityAndPitchInverts) {
  struct Case {
    glm::vec2 in;
    float sensitivity;
    bool invert;
    glm::vec2 out;
  };
  for (const Case& c : {
           Case{{0.5f, 0.5f}, 1.0f, false, {0.5f, 0.5f}},
           Case{{0.5f, -0.25f}, 2.0f, false, {1.0f, -0.5f}},
           Case{{0.8f, 0.8f}, 2.0f, true, {1.0f, -1.0f}},  // clamped to the stick's reach
           Case{{0.4f, 0.4f}, 0.5f, true, {0.2f, -0.2f}},
           Case{{0.4f, 0.4f}, 9.0f, false, {0.8f, 0.8f}},  // out of range: 2 at most
       }) {
    ControlSettings settings;
    settings.stickSensitivity = c.sensitivity;
    settings.invertPitch = c.invert;
    // Scaling comes with a limit at the stick's reach, and inversion flips only y: 0.8 at
    // sensitivity 2 would be 1.6, is held to 1, and comes out as -1 for pitch. A sensitivity of 9
    // counts as 2, so 0.4 becomes 0.8.
    const glm::vec2 out = shapeStick(c.in, settings);
    EXPECT_FLOAT_EQ(out.x, c.out.x) << c.sensitivity;
    EXPECT_FLOAT_EQ(out.y, c.out.y) << c.sensitivity;
  }
}

// A platform's own sensor (the browser's) hands readings to the tilt control; the devices add
// the tilt to the sticks with the player's sensitivity and inversion, and the touch stick hides.
TEST(DeviceInput, TiltSteersThroughTheSameAxesWithThePlayersSettings) {
  World world;
  DeviceInput input;
  input.setPadsSenseTilt(false);
  TiltControl& tilt = world.service<TiltControl>();
  tilt.choose(true);
  tilt.sense(downFromOrientation(0.0f, -40.0f), 90);   // landscape, leaning back: the neutral
  tilt.sense(downFromOrientation(12.0f, -52.0f), 90);  // right edge down, top towards you
  input.settings().invertPitch = true;
  input.feed(world, 1.0 / 60.0, {1280, 720});
  EXPECT_GT(world.input().axis("Mouse X"), 0.2f) << "banks right";
  EXPECT_GT(world.input().axis("Mouse Y"), 0.2f) << "pulled back, inverted: the nose goes down";
  EXPECT_FALSE(input.touch().stickShown);
  EXPECT_EQ(tilt.sensor(), TiltSensor::Present) << "the pads did not overrule the platform";

  tilt.choose(false);
  input.feed(world, 1.0 / 60.0, {1280, 720});
  EXPECT_EQ(world.input().axis("Mouse X"), 0.0f);
  EXPECT_TRUE(input.touch().stickShown);
}

}  // namespace
}  // namespace aloft::test
