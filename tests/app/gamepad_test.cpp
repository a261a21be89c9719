// A gamepad plugged in or pulled out while the game runs: it steers from the next frame, and
// once gone it leaves nothing held. An SDL virtual pad stands in for the hardware.

#include <gtest/gtest.h>

#include <SDL.h>

#include "app/device_input.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace aloft::test {
namespace {

struct VirtualPad {
  int index = -1;
  SDL_Joystick* joystick = nullptr;
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    index = SDL_JoystickAttachVirtualEx(&desc);
    if (index >= 0) joystick = SDL_JoystickOpen(index);
  }
  ~VirtualPad() {
    if (joystick) SDL_JoystickClose(joystick);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
  }
  void tilt(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick, axis, value);
    SDL_JoystickUpdate();
  }
};

struct Gamepad : ::testing::Test {
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }
  World world;
  void send(DeviceInput& input, Uint32 type, Sint32 which) {
    SDL_Event e{};
    e.type = type;
    e.cdevice.which = which;
    input.handle(e, world, {1280, 720}, 1.0f, Adverts{}, world.ads());
    input.feed(world, 1.0 / 60.0, {1280, 720});
  }
};

TEST_F(Gamepad, APadPluggedInWhileRunningSteersAtOnceAndLeavesNothingHeldWhenPulled) {
  DeviceInput input;  // the game is running, no pad yet
  VirtualPad pad;
  ASSERT_GE(pad.index, 0) << SDL_GetError();
  ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();
  pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  input.feed(world, 1.0 / 60.0, {1280, 720});
  EXPECT_EQ(world.input().axis("Mouse X"), 0.0f) << "not opened until it is announced";

  send(input, SDL_CONTROLLERDEVICEADDED, pad.index);
  EXPECT_GT(world.input().axis("Mouse X"), 0.9f) << "full right on the left stick rolls right";

  send(input, SDL_CONTROLLERDEVICEREMOVED, SDL_JoystickInstanceID(pad.joystick));
  EXPECT_EQ(world.input().axis("Mouse X"), 0.0f);
}

}  // namespace
}  // namespace aloft::test
