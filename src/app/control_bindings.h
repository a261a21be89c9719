#pragma once
// Which keys and gamepad buttons do what, and how the sticks respond. Each action has two key
// slots and one pad button; a key or button drives at most one action, so binding it to one takes
// it away from any other. The sticks are fixed (left: pitch and roll, right: yaw); the pad's
// D-pad, A and B also move through menus and panels.
//
// Settings files name keys and buttons as SDL names them ("Up", "W", "Space"; "a", "start"):
//   {"nose-down": ["Up", "W"], "throttle": ["T"], "pad": {"air-brakes": "a"}, ...}

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/control_rebinding.h"

namespace aloft {

enum class ControlAction {
  NoseDown,   // "Mouse Y" +1
  NoseUp,     // "Mouse Y" -1
  RollLeft,   // "Mouse X" -1
  RollRight,  // "Mouse X" +1
  YawLeft,    // "Horizontal" -1
  YawRight,   // "Horizontal" +1
  AirBrakes,  // "Fire1" held
  Throttle,   // taps the throttle button
  Pause,      // pause and resume
};
inline constexpr std::size_t kControlActionCount = 9;

std::optional<ControlAction> controlActionNamed(std::string_view name);
// "Pad A", "Pad Start", "Pad LB"; "" for no button.
std::string padButtonLabel(SDL_GameControllerButton button);

struct ActionBinding {
  std::array<SDL_Scancode, 2> keys{SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN};
  SDL_GameControllerButton padButton = SDL_CONTROLLER_BUTTON_INVALID;
};

struct ControlBindings {
  std::array<ActionBinding, kControlActionCount> actions = defaults();

  static std::array<ActionBinding, kControlActionCount> defaults();

  const ActionBinding& operator[](ControlAction a) const {
    return actions[static_cast<std::size_t>(a)];
  }
  // Puts `key` into `slot` (0 or 1) of `action`, clearing it wherever else it was.
  void bindKey(ControlAction action, int slot, SDL_Scancode key);
  void bindPadButton(ControlAction action, SDL_GameControllerButton button);

  std::optional<ControlAction> actionForKey(SDL_Scancode key) const;
  std::optional<ControlAction> actionForPadButton(SDL_GameControllerButton button) const;
  // `keyboard` is SDL's key state array.
  bool held(ControlAction action, const Uint8* keyboard) const;
  // -1, 0 or 1 from the keys of the two actions.
  float keyAxis(ControlAction minus, ControlAction plus, const Uint8* keyboard) const;

  nlohmann::json toJson() const;
  // What the key-binding screen shows: per action its label, key names and pad button.
  std::vector<BoundAction> table() const;
  // Reads what `json` names over the current bindings; a name that is not an action, key or
  // button leaves that binding as it was and is returned as a problem ("/pad/brakes: ...").
  std::vector<std::string> readJson(const nlohmann::json& json);
};

}  // namespace aloft
