/*
 * Keeps which keys and gamepad button drive each control action, in an array indexed by the
 * action's value. Rebinding takes a key or button away from whichever action had it, so the
 * lookups from input to action have one answer. Held keys are turned into yes/no answers and axes
 * for flying. The bindings travel to and from JSON under fixed action names, while table() gives
 * rows of readable labels.
 */
#include "app/control_bindings.h"

#include <fmt/format.h>

#include <cctype>

namespace aloft {

namespace {

struct ActionNames {
  std::string_view name;
  std::string_view label;
};

// Rows stand in the order of the ControlAction values, because a row's position is cast to the
// action and back. The names are the keys of the saved JSON, so changing one makes readJson()
// report older entries as unknown; the labels can change freely.
constexpr std::array<ActionNames, kControlActionCount> kNames = {{
    {"nose-down", "Nose down"},
    {"nose-up", "Nose up"},
    {"roll-left", "Roll left"},
    {"roll-right", "Roll right"},
    {"yaw-left", "Yaw left"},
    {"yaw-right", "Yaw right"},
    {"air-brakes", "Air brakes"},
    {"throttle", "Throttle"},
    {"pause", "Pause"},
}};

std::size_t indexOf(ControlAction a) {
  return static_cast<std::size_t>(a);
}

}  // namespace

std::optional<ControlAction> controlActionNamed(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i].name == name) return static_cast<ControlAction>(i);
  return std::nullopt;
}

// An unbound button gives "", which leaves its cell in table() blank. Buttons without a case here
// take SDL's own name with a capital first letter: "start" becomes "Pad Start".
std::string padButtonLabel(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_INVALID:
      return "";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return "Pad LB";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return "Pad RB";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return "Pad L3";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return "Pad R3";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return "Pad Up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return "Pad Down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return "Pad Left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return "Pad Right";
    default:
      break;
  }
  const char* name = SDL_GameControllerGetStringForButton(button);
  std::string label = name ? name : "?";
  // toupper() is undefined for negative values, hence the cast to unsigned char first.
  if (!label.empty())
    label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
  return "Pad " + label;
}

std::array<ActionBinding, kControlActionCount> ControlBindings::defaults() {
  std::array<ActionBinding, kControlActionCount> a;
  // Writes the binding directly, without bindKey()'s search for an earlier owner, so a key or
  // button must not be given twice below. Actions set without a pad argument have no pad button.
  auto set = [&a](ControlAction action, SDL_Scancode k1, SDL_Scancode k2,
                  SDL_GameControllerButton pad = SDL_CONTROLLER_BUTTON_INVALID) {
    a[indexOf(action)] = {{k1, k2}, pad};
  };
  // Up (stick forward) is nose down.
  set(ControlAction::NoseDown, SDL_SCANCODE_UP, SDL_SCANCODE_W);
  set(ControlAction::NoseUp, SDL_SCANCODE_DOWN, SDL_SCANCODE_S);
  set(ControlAction::RollLeft, SDL_SCANCODE_LEFT, SDL_SCANCODE_A);
  set(ControlAction::RollRight, SDL_SCANCODE_RIGHT, SDL_SCANCODE_D);
  set(ControlAction::YawLeft, SDL_SCANCODE_Q, SDL_SCANCODE_UNKNOWN,
      SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  set(ControlAction::YawRight, SDL_SCANCODE_E, SDL_SCANCODE_UNKNOWN,
      SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  set(ControlAction::AirBrakes, SDL_SCANCODE_SPACE, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_X);
  set(ControlAction::Throttle, SDL_SCANCODE_T, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_Y);
  set(ControlAction::Pause, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_P, SDL_CONTROLLER_BUTTON_START);
  return a;
}

// Clears the key everywhere, this action's other slot included, before storing it; the other order
// would wipe the new binding. From the defaults, W in slot 1 of NoseUp leaves NoseDown with Up
// alone and NoseUp with Down and W. SDL_SCANCODE_UNKNOWN just empties the slot, and a slot other
// than 0 means the second.
void ControlBindings::bindKey(ControlAction action, int slot, SDL_Scancode key) {
  if (key != SDL_SCANCODE_UNKNOWN)
    for (ActionBinding& binding : actions)
      for (SDL_Scancode& k : binding.keys)
        if (k == key) k = SDL_SCANCODE_UNKNOWN;
  actions[indexOf(action)].keys[slot == 0 ? 0 : 1] = key;
}

// Works as bindKey() does, with one button per action: the former owner is left without one, and
// the invalid button unbinds.
void ControlBindings::bindPadButton(ControlAction action, SDL_GameControllerButton button) {
  if (button != SDL_CONTROLLER_BUTTON_INVALID)
    for (ActionBinding& binding : actions)
      if (binding.padButton == button) binding.padButton = SDL_CONTROLLER_BUTTON_INVALID;
  actions[indexOf(action)].padButton = button;
}

std::optional<ControlAction> ControlBindings::actionForKey(SDL_Scancode key) const {
  // Empty slots hold this same value, so without the check an unknown key would match the first
  // action that has one.
  if (key == SDL_SCANCODE_UNKNOWN) return std::nullopt;
  for (std::size_t i = 0; i < actions.size(); ++i)
    for (SDL_Scancode k : actions[i].keys)
      if (k == key) return static_cast<ControlAction>(i);
  return std::nullopt;
}

std::optional<ControlAction> ControlBindings::actionForPadButton(
    SDL_GameControllerButton button) const {
  if (button == SDL_CONTROLLER_BUTTON_INVALID) return std::nullopt;
  for (std::size_t i = 0; i < actions.size(); ++i)
    if (actions[i].padButton == button) return static_cast<ControlAction>(i);
  return std::nullopt;
}

// Either key is enough. The keyboard array is indexed by scancode, as SDL_GetKeyboardState()
// returns it.
bool ControlBindings::held(ControlAction action, const Uint8* keyboard) const {
  for (SDL_Scancode k : (*this)[action].keys)
    if (k != SDL_SCANCODE_UNKNOWN && keyboard[k]) return true;
  return false;
}

// Gives -1, 0 or 1; holding both directions cancels out to 0.
float ControlBindings::keyAxis(ControlAction minus, ControlAction plus,
                               const Uint8* keyboard) const {
  return (held(plus, keyboard) ? 1.0f : 0.0f) - (held(minus, keyboard) ? 1.0f : 0.0f);
}

nlohmann::json ControlBindings::toJson() const {
  nlohmann::json keys = nlohmann::json::object();
  nlohmann::json pad = nlohmann::json::object();
  for (std::size_t i = 0; i < actions.size(); ++i) {
    const std::string name(kNames[i].name);
    nlohmann::json list = nlohmann::json::array();
    // Empty slots are left out, so a key alone in the second slot is read back into the first.
    for (SDL_Scancode k : actions[i].keys)
      if (k != SDL_SCANCODE_UNKNOWN) list.push_back(SDL_GetScancodeName(k));
    keys[name] = list;
    // SDL gives null for an unbound button; it is saved as "", which readJson() takes as
    // unbinding.
    const char* button = SDL_GameControllerGetStringForButton(actions[i].padButton);
    pad[name] = button ? button : "";
  }
  keys["pad"] = pad;
  return keys;
}

std::vector<BoundAction> ControlBindings::table() const {
  std::vector<BoundAction> rows;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    BoundAction row{std::string(kNames[i].name), std::string(kNames[i].label), {}};
    for (int slot = 0; slot < kKeySlots; ++slot)
      if (actions[i].keys[slot] != SDL_SCANCODE_UNKNOWN)
        row.slots[slot] = SDL_GetScancodeName(actions[i].keys[slot]);
    row.slots[kPadSlot] = padButtonLabel(actions[i].padButton);
    rows.push_back(std::move(row));
  }
  return rows;
}

// Applies what it can on top of the current bindings and returns a message for each entry it
// rejects. Actions the JSON doesn't mention keep their bindings, unless another entry takes their
// key or button.
std::vector<std::string> ControlBindings::readJson(const nlohmann::json& json) {
  std::vector<std::string> problems;
  if (!json.is_object()) return {"/: expected an object of actions"};
  for (const auto& [name, value] : json.items()) {
    if (name == "pad") continue;
    const auto action = controlActionNamed(name);
    if (!action) {
      problems.push_back(fmt::format("/{}: no such action", name));
      continue;
    }
    if (!value.is_array() || value.size() > 2) {
      problems.push_back(fmt::format("/{}: expected a list of at most two key names", name));
      continue;
    }
    // A short list empties the slots it doesn't fill: ["W"] clears the second key and [] clears
    // both.
    std::array<SDL_Scancode, 2> keys{SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN};
    bool good = true;
    for (std::size_t slot = 0; slot < value.size(); ++slot) {
      const SDL_Scancode key = value[slot].is_string()
                                   ? SDL_GetScancodeFromName(value[slot].get<std::string>().c_str())
                                   : SDL_SCANCODE_UNKNOWN;
      if (key == SDL_SCANCODE_UNKNOWN) {
        problems.push_back(fmt::format("/{}/{}: not a key name", name, slot));
        good = false;
      }
      keys[slot] = key;
    }
    // The whole list is checked before any key is bound, so one bad name leaves the action as it
    // was.
    if (!good) continue;
    // A key given to two actions stays with the one read last. ["W", "W"] ends with W in the
    // second slot only, since the second bindKey() clears the first.
    for (int slot = 0; slot < 2; ++slot)
      bindKey(*action, slot, keys[slot]);
  }
  if (const auto pad = json.find("pad"); pad != json.end() && pad->is_object()) {
    for (const auto& [name, value] : pad->items()) {
      const auto action = controlActionNamed(name);
      if (!action) {
        problems.push_back(fmt::format("/pad/{}: no such action", name));
        continue;
      }
      // A value that isn't a string becomes "?", which names no button and so is reported, whereas
      // "" passes the check below and unbinds.
      const std::string text = value.is_string() ? value.get<std::string>() : "?";
      const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(text.c_str());
      if (button == SDL_CONTROLLER_BUTTON_INVALID && !text.empty()) {
        problems.push_back(fmt::format("/pad/{}: not a gamepad button", name));
        continue;
      }
      bindPadButton(*action, button);
    }
  }
  return problems;
}

}  // namespace aloft
