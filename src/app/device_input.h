#pragma once
// The player's devices feeding the virtual input and the UI pointer:
//   keyboard   the bound keys (by default arrows or WASD pitch and roll, Q/E yaw, Space air
//              brakes, T the throttle button, Esc or P pause); held keys ramp the axes in and out
//   mouse      clicks and drags on the UI; a drag elsewhere is the stick
//   gamepad    left stick pitch and roll, right stick or shoulders yaw, X brakes, Y throttle,
//              Start pause (buttons as bound)
//   typing     while a name field takes typing (platform/input/text_entry.h) the characters typed
//              and Backspace go to it and Enter is its OK, unless the arrows or Tab put the focus
//              on a button, which Enter then presses; the arrows, Tab and Esc work as in menus
//   menus      while no aircraft is flown (menus, panels, pause): arrows or WASD and the D-pad move
//              a visible focus, Enter, Space or pad A press it, Esc, Backspace or pad B go back
//              (the panel's Back, Close or Resume); Tab and Shift+Tab step through the buttons;
//              Esc, Enter, Space or pad A or B close a full-screen advert once it may be closed
//   touch      the on-screen layout (stick, yaw pad, brake and throttle buttons) once a finger
//              touches the screen; touches elsewhere act on the UI
//   tilt       with tilt steering chosen, the pads' motion sensors (or whatever sensor the
//              platform hands to TiltControl) roll and pitch; the on-screen stick hides meanwhile
// Every frame the devices' contributions are summed into the axes "Mouse X" (roll), "Mouse Y"
// (pitch), "Horizontal" (yaw) and the button "Fire1" (air brakes).

#include <SDL.h>
#include <glm/glm.hpp>

#include <map>

#include "app/control_bindings.h"
#include "app/key_axis_ramp.h"
#include "app/ui_drawer.h"
#include "platform/input/gravity_filter.h"
#include "platform/ui/pointer_dispatch.h"
#include "platform/ui/ui_focus.h"

namespace aloft {

class World;
class Ads;

struct ControlSettings {
  ControlBindings bindings;
  bool invertPitch = false;       // pulling back lowers the nose
  float stickSensitivity = 1.0f;  // 0.5 to 2: scales the sticks (pad, mouse, touch), not keys
};

// The pitch and roll the sticks of every kind give, after sensitivity and inversion.
glm::vec2 shapeStick(glm::vec2 rollPitch, const ControlSettings& settings);

class DeviceInput {
 public:
  DeviceInput();
  // Safe mode: game pads, plugged in or plugged in later, are not opened.
  void ignorePads();
  ~DeviceInput();
  DeviceInput(const DeviceInput&) = delete;
  DeviceInput& operator=(const DeviceInput&) = delete;

  // `pixelsPerPoint` turns SDL's window coordinates into drawable pixels (high-DPI screens).
  void handle(const SDL_Event& event, World& world, glm::vec2 window, float pixelsPerPoint,
              const Adverts& adverts, Ads& ads);
  // Writes this frame's axes and buttons into the world's input; `seconds` is the frame's real
  // time, which the keyboard ramps advance by.
  void feed(World& world, double seconds, glm::vec2 window);
  // Window lost focus: nothing stays held.
  void releaseAll(World& world);
  const TouchState& touch() const { return touch_; }
  // A device with nothing but touch: its on-screen controls show, and the key hints hide, from
  // the first flight on, before any finger has touched the screen.
  void startWithTouch(World& world);
  UiFocus& focus() { return focus_; }
  // True while no aircraft is flown: the keys and the D-pad work the menus and panels.
  static bool menusHaveTheKeys(World& world);
  ControlSettings& settings() { return settings_; }
  // Whether the pads' motion sensors are this platform's tilt sensor (true by default). A
  // platform with a sensor of its own hands its readings to TiltControl itself.
  void setPadsSenseTilt(bool on) { padsSenseTilt_ = on; }

  // Clicks the active button whose click list calls `operation` (the pause and throttle keys).
  static bool pressButtonCalling(World& world, std::string_view operation);
  // Clicks the active pause button, whichever mode's it is.
  static bool pressPause(World& world);
  // The pause key's resume: the Resume button of the panel in front, if it has one.
  static bool pressResumeInFront(World& world, glm::vec2 window);
  static bool pressButtonNamed(World& world, std::string_view name);

 private:
  bool padsIgnored_ = false;
  bool rebind(const SDL_Event& event, World& world);
  bool typeText(const SDL_Event& event, World& world);
  static void pressSkip(const SDL_Event& event, World& world);
  void key(const SDL_KeyboardEvent& e, World& world, glm::vec2 window);
  bool menuKey(SDL_Scancode key, bool shift, World& world, glm::vec2 window);
  bool padMenuButton(SDL_GameControllerButton button, World& world, glm::vec2 window);
  void pointerDown(World& world, glm::vec2 p, glm::vec2 window, const Adverts& adverts, Ads& ads);
  void pointerUp(World& world, glm::vec2 p, glm::vec2 window);
  void pointerMove(World& world, glm::vec2 p, glm::vec2 window);
  void fingerDown(World& world, SDL_FingerID id, glm::vec2 p, glm::vec2 window,
                  const Adverts& adverts, Ads& ads);
  void fingerMove(World& world, SDL_FingerID id, glm::vec2 p, glm::vec2 window);
  void fingerUp(World& world, SDL_FingerID id, glm::vec2 p, glm::vec2 window);
  void openGamepads();
  void openGamepad(int deviceIndex);
  void senseTilt(World& world, float seconds);
  void action(ControlAction action, World& world, glm::vec2 window);

  PointerDispatch pointer_;
  UiFocus focus_;
  // Mouse stick: a drag that began off the UI.
  bool mouseStick_ = false;
  glm::vec2 mouseStart_{0.0f};
  glm::vec2 mouseStickValue_{0.0f};
  // Touch: which finger drives which control.
  enum class FingerRole { Ui, Stick, Yaw, Brake };
  std::map<SDL_FingerID, FingerRole> fingers_;
  TouchState touch_;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  std::map<SDL_JoystickID, GravityFilter> padTilt_;  // pads with an accelerometer
  bool padsSenseTilt_ = true;
  bool typing_ = false;  // the system's text input was started for a name field
  ControlSettings settings_;
  KeyAxisRamp rollKeys_, pitchKeys_, yawKeys_;
};

}  // namespace aloft
