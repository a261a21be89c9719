/*
 * Turns SDL events and the state of held controls into button presses, menu moves and the flight
 * axes. handle() offers each event to key rebinding, then to text entry, then notes it for
 * skipping; after that adverts come before menus, and menus before the bound actions. Presses act
 * at once, while mouse and touch steering is only stored. feed() adds that stored state to the
 * keys, pads and tilt and sets the axes and the brake for the frame. menusHaveTheKeys() is the
 * shared switch between menus and flight, and releaseAll() drops whatever is held.
 */
#include "app/device_input.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/ads/ads.h"
#include "platform/core/game_speed.h"
#include "platform/core/input_tap.h"
#include "platform/core/world.h"
#include "platform/input/control_rebinding.h"
#include "platform/input/input.h"
#include "platform/input/input_devices.h"
#include "platform/input/text_entry.h"
#include "platform/input/tilt_control.h"
#include "platform/settings/player_settings.h"
#include "platform/ui/button.h"

namespace aloft {

namespace {

// The pause and resume buttons' operations: Career and Survival spell them in capitals, Rescue in
// words, the flight school its own way.
constexpr std::array<std::string_view, 3> kPauseOperations = {"PAUSE", "PauseGame",
                                                              "OnPouseAFTERaDS"};
constexpr std::array<std::string_view, 3> kResumeOperations = {"RESUME", "ResumeGame", "onresume"};

// Stops at the first operation whose button could be pressed, so one call presses at most one
// button.
bool pressAnyCalling(World& world, const std::array<std::string_view, 3>& operations) {
  return std::any_of(operations.begin(), operations.end(), [&](std::string_view operation) {
    return PointerDispatch::pressButtonCalling(world, operation);
  });
}

float stickAxis(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  const float v = static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
  // A small dead zone so a resting stick hands control to the automatic levelling.
  const float dead = 0.15f;
  // What lies beyond the dead zone is stretched back to the full range, so the value starts from 0
  // at the zone's edge instead of jumping to 0.15. A reading of 0.575 gives (0.575 - 0.15) / 0.85
  // = 0.5.
  if (std::abs(v) < dead) return 0.0f;
  return std::copysign((std::abs(v) - dead) / (1.0f - dead), v);
}

// Whether an adverts overlay takes this press; handles it if so. A full-screen advert takes
// every press from the moment the ad service shows it, drawn yet or not.
bool advertTakes(World& world, glm::vec2 p, const Adverts& adverts, Ads& ads) {
  // Taken as a copy, so the kind reported below is the one that was clicked, even if click()
  // changes what the screen shows.
  if (const std::optional<AdScreen::Fullscreen> showing = ads.screen().fullscreen) {
    // Tested before the advert's own area, because a close button lying inside that area would
    // otherwise count as a click on the advert.
    if (adverts.closeButton && adverts.closeButton->contains(p)) {
      ads.closeAdvert();
      reportAct(world, InputTap::Act::AdvertClosed);
    } else if (adverts.fullscreen && adverts.fullscreen->contains(p)) {
      ads.click(showing->kind);
      reportAct(world, InputTap::Act::AdvertClicked, {}, static_cast<int>(showing->kind));
    }
    return true;  // a full-screen advert covers the game
  }
  // Unlike a full-screen advert, the banner and the block below take only presses inside their own
  // area; others go on to the game.
  if (adverts.banner && adverts.banner->contains(p)) {
    ads.click(AdKind::Banner);
    reportAct(world, InputTap::Act::AdvertClicked, {}, static_cast<int>(AdKind::Banner));
    return true;
  }
  if (adverts.mrec && adverts.mrec->contains(p)) {
    ads.click(AdKind::MRec);
    reportAct(world, InputTap::Act::AdvertClicked, {}, static_cast<int>(AdKind::MRec));
    return true;
  }
  return false;
}

// A full-screen advert takes every key and pad button; the close keys close it once it may be.
bool advertTakesKey(World& world, bool closeKey, Ads& ads) {
  const std::optional<AdScreen::Fullscreen> showing = ads.screen().fullscreen;
  if (!showing) return false;
  if (closeKey && showing->closable()) {
    ads.closeAdvert();
    reportAct(world, InputTap::Act::AdvertClosed);
  }
  return true;
}

}  // namespace

// Opens the pads present now; ones plugged in later come through SDL_CONTROLLERDEVICEADDED in
// handle().
DeviceInput::DeviceInput() {
  openGamepads();
}

DeviceInput::~DeviceInput() {
  for (auto& [id, pad] : pads_)
    SDL_GameControllerClose(pad);
}

void DeviceInput::ignorePads() {
  // The flag makes handle() pass over pads that are plugged in afterwards. The tilt filters go
  // together with the pads, since senseTilt() looks up the pad of each filter with at(), which
  // throws for a missing id.
  padsIgnored_ = true;
  for (auto& [id, pad] : pads_)
    SDL_GameControllerClose(pad);
  pads_.clear();
  padTilt_.clear();
}

void DeviceInput::openGamepads() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) openGamepad(i);
}

// A pad with an accelerometer can steer by tilt; its gyro, if it has one, steadies the reading.
void DeviceInput::openGamepad(int deviceIndex) {
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) return;
  // The device index shifts as pads come and go. The instance id stays with the pad and is also
  // what the removal event carries, so the maps are keyed by it.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  pads_[id] = pad;
  if (SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL) &&
      SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE) == 0) {
    if (SDL_GameControllerHasSensor(pad, SDL_SENSOR_GYRO))
      SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_GYRO, SDL_TRUE);
    padTilt_[id] = GravityFilter{};
  }
}

// The first pad that senses down steers; with none, the platform has no tilt sensor.
void DeviceInput::senseTilt(World& world, float seconds) {
  if (!padsSenseTilt_) return;
  TiltControl& tilt = world.service<TiltControl>();
  for (auto& [id, filter] : padTilt_) {
    SDL_GameController* pad = pads_.at(id);
    float accel[3] = {0.0f, 0.0f, 0.0f};
    // A pad whose reading fails is passed over, and so is one whose filter has no direction yet;
    // the next pad then gets its chance in the same frame.
    if (SDL_GameControllerGetSensorData(pad, SDL_SENSOR_ACCEL, accel, 3) != 0) continue;
    float gyro[3] = {0.0f, 0.0f, 0.0f};
    // Stays empty without a working gyro, and the filter then has only the accelerometer to go by.
    std::optional<glm::vec3> turning;
    if (SDL_GameControllerIsSensorEnabled(pad, SDL_SENSOR_GYRO) &&
        SDL_GameControllerGetSensorData(pad, SDL_SENSOR_GYRO, gyro, 3) == 0)
      turning = glm::vec3(gyro[0], gyro[1], gyro[2]);
    filter.update(turning, glm::vec3(accel[0], accel[1], accel[2]), seconds);
    if (const std::optional<glm::vec3>& down = filter.down()) {
      tilt.sense(*down, 0);  // a pad has no screen to turn
      return;
    }
  }
  if (tilt.sensor() != TiltSensor::Absent) tilt.setSensor(TiltSensor::Absent);
}

bool DeviceInput::pressButtonCalling(World& world, std::string_view operation) {
  return PointerDispatch::pressButtonCalling(world, operation);
}

bool DeviceInput::pressPause(World& world) {
  return pressAnyCalling(world, kPauseOperations);
}

bool DeviceInput::pressButtonNamed(World& world, std::string_view name) {
  SceneObject* object = world.find(name);
  Button* button = object ? object->component<Button>() : nullptr;
  // An unknown name, or an object without a Button, gives false and presses nothing.
  return button && PointerDispatch::press(world, *button);
}

// Takes the sum of all sticks, so the clamp also keeps two of them together within full
// deflection. With sensitivity 2 and inverted pitch, (0.6, -0.2) becomes (1.2, -0.4), is limited
// to (1, -0.4) and ends as (1, 0.4).
glm::vec2 shapeStick(glm::vec2 rollPitch, const ControlSettings& settings) {
  const float sensitivity = std::clamp(settings.stickSensitivity, 0.5f, 2.0f);
  glm::vec2 v = glm::clamp(rollPitch * sensitivity, glm::vec2(-1.0f), glm::vec2(1.0f));
  if (settings.invertPitch) v.y = -v.y;
  return v;
}

// The pause key resumes only from the panel in front: under the settings screen the pause panel's
// Resume is covered, and pressing it would fly on behind the settings.
bool DeviceInput::pressResumeInFront(World& world, glm::vec2 window) {
  // Goes through only the buttons the focus can reach now and presses the first that carries a
  // resume operation. False means that no such button is in front, or that the press was refused.
  for (const FocusTarget& t : UiFocus::reachable(world, window))
    for (const ClickAction& click : t.button->onClick)
      if (click.operation && std::find(kResumeOperations.begin(), kResumeOperations.end(),
                                       click.operation->name) != kResumeOperations.end())
        return PointerDispatch::press(world, *t.button);
  return false;
}

void DeviceInput::action(ControlAction action, World& world, glm::vec2 window) {
  switch (action) {
    case ControlAction::Pause:
      // One key does both: when no pause button can be pressed, the game may be paused already, so
      // a resume button is tried.
      if (!pressPause(world)) pressResumeInFront(world, window);
      break;
    case ControlAction::Throttle:
      // The throttle is worked through the scene's button of this name, so the key does what a
      // press on that button does.
      pressButtonNamed(world, "Button");
      break;
    default:
      break;  // the axes and the brakes are read every frame in feed()
  }
}

// True while the game is stopped, and also when no button offers a pause operation, as outside a
// flight. Touch controls and tilt steering follow the same answer, so a change here affects more
// than the keys.
bool DeviceInput::menusHaveTheKeys(World& world) {
  if (GameSpeed::of(world).stopped()) return true;  // paused
  // A pause button shows while flying.
  return std::none_of(kPauseOperations.begin(), kPauseOperations.end(),
                      [&world](std::string_view pause) {
                        return PointerDispatch::buttonCalling(world, pause) != nullptr;
                      });
}

// Returns whether the focus took the key. On false, key() goes on to the player's bindings, so a
// key the menus have no use for can still trigger its action.
bool DeviceInput::menuKey(SDL_Scancode key, bool shift, World& world, glm::vec2 window) {
  switch (key) {
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_W:
      return focus_.move(world, window, FocusMove::Up);
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_S:
      return focus_.move(world, window, FocusMove::Down);
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_A:
      return focus_.move(world, window, FocusMove::Left);
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_D:
      return focus_.move(world, window, FocusMove::Right);
    case SDL_SCANCODE_TAB:
      return focus_.move(world, window, shift ? FocusMove::Previous : FocusMove::Next);
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_SPACE:
      return focus_.press(world, window);
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_BACKSPACE:
      return focus_.back(world, window);
    default:
      return false;
  }
}

// Follows the same contract as menuKey(): a button not listed here returns false and falls through
// to the bindings, so one bound to Pause can still resume from a panel.
bool DeviceInput::padMenuButton(SDL_GameControllerButton button, World& world, glm::vec2 window) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return focus_.move(world, window, FocusMove::Up);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return focus_.move(world, window, FocusMove::Down);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return focus_.move(world, window, FocusMove::Left);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return focus_.move(world, window, FocusMove::Right);
    case SDL_CONTROLLER_BUTTON_A:
      return focus_.press(world, window);
    case SDL_CONTROLLER_BUTTON_B:
      return focus_.back(world, window);
    default:
      return false;
  }
}

void DeviceInput::key(const SDL_KeyboardEvent& e, World& world, glm::vec2 window) {
  const bool navigation = e.keysym.scancode != SDL_SCANCODE_ESCAPE &&
                          e.keysym.scancode != SDL_SCANCODE_RETURN &&
                          e.keysym.scancode != SDL_SCANCODE_SPACE;
  if (e.repeat && !navigation) return;  // a held arrow repeats through a list; a held Enter not
  if (menusHaveTheKeys(world) &&
      menuKey(e.keysym.scancode, (e.keysym.mod & KMOD_SHIFT) != 0, world, window))
    return;
  // Repeats serve only the menus above. A bound action runs once per press, or a held throttle key
  // would press its button again and again.
  if (e.repeat) return;
  if (const auto bound = settings_.bindings.actionForKey(e.keysym.scancode))
    action(*bound, world, window);
}

// While the key-binding screen listens, the next key or pad button goes into the slot it asked
// for and is kept in the player's settings; Esc or the pad's Back button cancels. Other keys and
// buttons (a key for the pad slot, a button for a key slot) are swallowed, so nothing is pressed
// by accident while the screen waits.
bool DeviceInput::rebind(const SDL_Event& event, World& world) {
  // Returns true when the event has been used up, and handle() then stops. Mouse and touch events
  // return false, so the pointer keeps working while the screen listens.
  auto* rebinding = world.findService<ControlRebinding>();
  if (!rebinding || !rebinding->listening()) return false;
  const bool key = event.type == SDL_KEYDOWN;
  const bool pad = event.type == SDL_CONTROLLERBUTTONDOWN;
  if (event.type == SDL_KEYUP || event.type == SDL_CONTROLLERBUTTONUP) return true;
  if (!key && !pad) return false;
  // The key that opened the listening may still be held down, and its repeats must not become the
  // new binding.
  if (key && event.key.repeat) return true;
  // Copied, because finish() below ends the listening this request belongs to.
  const ListenRequest request = *rebinding->listening();
  const auto action = controlActionNamed(request.action);
  // An action name that controlActionNamed() does not know cancels as well, since there is nothing
  // to bind to.
  const bool cancel = (key && event.key.keysym.scancode == SDL_SCANCODE_ESCAPE) ||
                      (pad && event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) || !action;
  if (cancel) {
    rebinding->finish();
    return true;
  }
  // Both sides are true for a key offered to the pad slot, and both are false for a pad button
  // offered to a key slot. In either case the event is dropped and the listening goes on.
  if (key == (request.slot == kPadSlot)) return true;  // the wrong kind for this slot
  if (key)
    settings_.bindings.bindKey(*action, request.slot, event.key.keysym.scancode);
  else
    settings_.bindings.bindPadButton(*action,
                                     static_cast<SDL_GameControllerButton>(event.cbutton.button));
  rebinding->finish();
  // The whole table is sent, as binding a key can also have cleared it from another action.
  rebinding->publish(settings_.bindings.table());
  if (auto* service = world.findService<PlayerSettingsService>()) {
    // Changes a copy of the current settings, so everything but the bindings is handed back as it
    // was.
    PlayerSettings s = service->settings();
    s.keys = settings_.bindings.toJson();
    service->change(s);
  }
  return true;
}

// Letters never reach the menus while a name is typed, so W or Space type and do not move the
// focus or press a button.
bool DeviceInput::typeText(const SDL_Event& event, World& world) {
  auto* entry = world.findService<TextEntry>();
  if (!entry || !entry->active()) {
    typing_ = false;
    return false;
  }
  // `typing_` remembers that text input was started, so SDL is asked once per entry and not at
  // every event.
  if (!typing_) SDL_StartTextInput();  // and the on-screen keyboard, where there is one
  typing_ = true;
  if (event.type == SDL_TEXTINPUT) {
    entry->type(event.text.text);
    focus_.pointerUsed();
    return true;
  }
  if (event.type != SDL_KEYDOWN) return false;
  switch (event.key.keysym.scancode) {
    case SDL_SCANCODE_BACKSPACE:
      entry->erase();
      focus_.pointerUsed();
      return true;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      // With a button in focus Enter belongs to that button; otherwise it submits the name, once,
      // however long it is held.
      if (focus_.inUse() && focus_.focused()) return false;  // pressed as in menus
      if (!event.key.repeat) entry->submit();
      return true;
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_TAB:
    case SDL_SCANCODE_ESCAPE:
      // Returned unused so these keys still move the focus, or go back, during typing.
      return false;
    default:
      // Swallowed here, or the letter would also trigger the action it is bound to.
      return true;  // its character comes as text
  }
}

void DeviceInput::handle(const SDL_Event& event, World& world, glm::vec2 window,
                         float pixelsPerPoint, const Adverts& adverts, Ads& ads) {
  if (event.type == SDL_KEYDOWN || event.type == SDL_CONTROLLERBUTTONDOWN)
    world.service<InputDevices>().keyOrButtonPressed();
  // The order matters: a key being bound must not type, and a key that types must neither skip a
  // scene nor reach the menus. pressSkip() uses nothing up, so the event goes on to the switch.
  if (rebind(event, world)) return;
  if (typeText(event, world)) return;
  pressSkip(event, world);
  switch (event.type) {
    case SDL_KEYDOWN:
      if (advertTakesKey(world,
                         event.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                             event.key.keysym.scancode == SDL_SCANCODE_RETURN ||
                             event.key.keysym.scancode == SDL_SCANCODE_SPACE,
                         ads))
        break;
      key(event.key, world, window);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL also reports touches as mouse events. Dropping those keeps a finger from acting twice,
      // as its own event is handled below.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      // Mouse positions come in window points and are scaled to pixels.
      pointerDown(world, glm::vec2(event.button.x, event.button.y) * pixelsPerPoint, window,
                  adverts, ads);
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      pointerUp(world, glm::vec2(event.button.x, event.button.y) * pixelsPerPoint, window);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      focus_.pointerUsed();
      pointerMove(world, glm::vec2(event.motion.x, event.motion.y) * pixelsPerPoint, window);
      break;
    case SDL_FINGERDOWN:
      // SDL gives finger positions as fractions of the window: 0.5 across a window 1920 wide is
      // 960.
      fingerDown(world, event.tfinger.fingerId,
                 glm::vec2(event.tfinger.x, event.tfinger.y) * window, window, adverts, ads);
      break;
    case SDL_FINGERMOTION:
      fingerMove(world, event.tfinger.fingerId,
                 glm::vec2(event.tfinger.x, event.tfinger.y) * window, window);
      break;
    case SDL_FINGERUP:
      fingerUp(world, event.tfinger.fingerId, glm::vec2(event.tfinger.x, event.tfinger.y) * window,
               window);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // Here `which` is a device index, while in the removal event below it is an instance id; the
      // two must not be mixed up.
      if (!padsIgnored_) openGamepad(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(event.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        padTilt_.erase(event.cdevice.which);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (advertTakesKey(world,
                         event.cbutton.button == SDL_CONTROLLER_BUTTON_A ||
                             event.cbutton.button == SDL_CONTROLLER_BUTTON_B,
                         ads))
        break;
      // Menus come before bindings, so a button used by both moves through the menu while one is
      // in front and flies the aircraft otherwise.
      if (menusHaveTheKeys(world) &&
          padMenuButton(static_cast<SDL_GameControllerButton>(event.cbutton.button), world, window))
        break;
      if (const auto bound = settings_.bindings.actionForPadButton(
              static_cast<SDL_GameControllerButton>(event.cbutton.button)))
        action(*bound, world, window);
      break;
    default:
      break;
  }
}

void DeviceInput::pointerDown(World& world, glm::vec2 p, glm::vec2 window, const Adverts& adverts,
                              Ads& ads) {
  if (advertTakes(world, p, adverts, ads)) return;
  pointer_.down(world, p, window);
  // A press that meets no part of the UI becomes a stick whose centre is the point pressed,
  // wherever that is.
  if (!pointer_.overUi()) {
    mouseStick_ = true;
    mouseStart_ = p;
  }
}

void DeviceInput::pointerMove(World& world, glm::vec2 p, glm::vec2 window) {
  if (mouseStick_) {
    // Full deflection takes a drag of a fifth of the window's height but at least 60 pixels. At a
    // height of 1080 that is 216 pixels, so 108 to the right give a roll of 0.5.
    const float reach = std::max(60.0f, window.y * 0.2f);
    const glm::vec2 d = (p - mouseStart_) / reach;
    // A stick seen from above: drag up (forward) for nose down, down to pull up, right to roll
    // right.
    mouseStickValue_ = glm::clamp(glm::vec2(d.x, -d.y), glm::vec2(-1.0f), glm::vec2(1.0f));
    return;
  }
  pointer_.move(world, p, window);
}

void DeviceInput::pointerUp(World& world, glm::vec2 p, glm::vec2 window) {
  // Letting go centres the stick at once. The pointer is told as well, since pointerDown() passed
  // it the press even when the stick took over.
  mouseStick_ = false;
  mouseStickValue_ = {0.0f, 0.0f};
  pointer_.up(world, p, window);
}

void DeviceInput::startWithTouch(World& world) {
  touch_.shown = true;
  world.service<InputDevices>().touched();
}

void DeviceInput::fingerDown(World& world, SDL_FingerID id, glm::vec2 p, glm::vec2 window,
                             const Adverts& adverts, Ads& ads) {
  touch_.shown = true;
  world.service<InputDevices>().touched();
  focus_.pointerUsed();
  // A finger the advert takes gets no role, so its later moves and its lifting are ignored.
  if (advertTakes(world, p, adverts, ads)) return;
  // The UI comes first, so panels drawn over the controls still take their taps; the controls
  // are there only while an aircraft is flown.
  if (menusHaveTheKeys(world) || PointerDispatch::buttonAt(world, p, window)) {
    fingers_[id] = FingerRole::Ui;
    pointer_.down(world, p, window);
    return;
  }
  const TouchLayout t = touchLayout(window);
  // Touches up to 1.3 radii from the centre still take hold of the stick, though its value stops
  // at full deflection. While tilt steers, the stick is not there to be touched.
  if (touch_.stickShown && glm::length(p - t.stickCentre) <= t.stickRadius * 1.3f) {
    fingers_[id] = FingerRole::Stick;
    // Applied at once, so the stick already answers to where the finger landed, without waiting
    // for it to move.
    fingerMove(world, id, p, window);
  } else if (t.yawPad.contains(p)) {
    fingers_[id] = FingerRole::Yaw;
    fingerMove(world, id, p, window);
  } else if (t.brakeButton.contains(p)) {
    fingers_[id] = FingerRole::Brake;
    touch_.brake = true;
  } else {
    fingers_[id] = FingerRole::Ui;
    pointer_.down(world, p, window);
  }
}

void DeviceInput::fingerMove(World& world, SDL_FingerID id, glm::vec2 p, glm::vec2 window) {
  auto it = fingers_.find(id);
  if (it == fingers_.end()) return;
  const TouchLayout t = touchLayout(window);
  switch (it->second) {
    case FingerRole::Stick: {
      glm::vec2 d = (p - t.stickCentre) / t.stickRadius;
      // Beyond the rim only the length is cut, not the direction: with a radius of 100, a finger
      // 150 to the right gives (1.5, 0) and then (1, 0). Shorter pulls stay in proportion, and a
      // zero length is never normalised.
      if (glm::length(d) > 1.0f) d = glm::normalize(d);
      touch_.stick = {d.x, -d.y};
      break;
    }
    case FingerRole::Yaw:
      // Full yaw is reached at 40% of the pad's width from its centre, a little before the edge:
      // on a pad 200 wide, 80 pixels are enough.
      touch_.yaw =
          std::clamp((p.x - t.yawPad.centre().x) / (t.yawPad.size().x * 0.4f), -1.0f, 1.0f);
      break;
    case FingerRole::Ui:
      pointer_.move(world, p, window);
      break;
    case FingerRole::Brake:
      // Moving does not release the brake; it stays on until this finger lifts, even if it slides
      // off the button.
      break;
  }
}

void DeviceInput::fingerUp(World& world, SDL_FingerID id, glm::vec2 p, glm::vec2 window) {
  auto it = fingers_.find(id);
  if (it == fingers_.end()) return;
  // The role given at touch-down decides, not the place of lifting, so a stick or brake finger
  // lifted over a button does not press it.
  switch (it->second) {
    case FingerRole::Stick:
      touch_.stick = {0.0f, 0.0f};
      break;
    case FingerRole::Yaw:
      touch_.yaw = 0.0f;
      break;
    case FingerRole::Brake:
      touch_.brake = false;
      break;
    case FingerRole::Ui:
      pointer_.up(world, p, window);
      break;
  }
  fingers_.erase(it);
}

void DeviceInput::feed(World& world, double seconds, glm::vec2 window) {
  focus_.refresh(world, window);
  TiltControl& tilt = world.service<TiltControl>();
  // Sensed before update(), so the steering works with this frame's reading.
  senseTilt(world, static_cast<float>(seconds));
  tilt.update(world, !menusHaveTheKeys(world));
  touch_.stickShown = !tilt.steering();
  // Emptied as well as hidden, or a finger still on the stick would add its pull to the tilt.
  if (!touch_.stickShown) touch_.stick = {0.0f, 0.0f};
  if (world.ads().fullscreenShowing()) {
    // Nothing held reaches the aircraft beneath an advert; after it the keys ramp in afresh.
    rollKeys_.reset();
    pitchKeys_.reset();
    yawKeys_.reset();
    world.input().releaseAll();
    return;
  }
  const Uint8* k = SDL_GetKeyboardState(nullptr);
  const ControlBindings& b = settings_.bindings;
  const float dt = static_cast<float>(seconds);
  float roll =
      rollKeys_.update(b.keyAxis(ControlAction::RollLeft, ControlAction::RollRight, k), dt);
  float pitch = pitchKeys_.update(b.keyAxis(ControlAction::NoseUp, ControlAction::NoseDown, k), dt);
  float yaw = yawKeys_.update(b.keyAxis(ControlAction::YawLeft, ControlAction::YawRight, k), dt);
  // Each source is inverted exactly once: the keys here, the sticks in shapeStick() and the tilt
  // through the flag given to axes(). Inverting the final sum instead would turn the others back.
  if (settings_.invertPitch) pitch = -pitch;
  bool brake = b.held(ControlAction::AirBrakes, k);
  glm::vec2 stick = mouseStickValue_ + touch_.stick;
  for (const auto& [id, pad] : pads_) {
    stick.x += stickAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    // SDL counts a stick pulled back as positive, while positive pitch means nose down here, hence
    // the subtraction. Mouse and touch had their sign turned when they were stored.
    stick.y -= stickAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    yaw += stickAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX);
    // The pad is captured by copy under its own name: clang 14 cannot capture a structured binding.
    auto padHeld = [&b, controller = pad](ControlAction a) {
      const SDL_GameControllerButton button = b[a].padButton;
      // An action without a pad button holds the invalid value, which must not be passed on as a
      // button to query.
      return button != SDL_CONTROLLER_BUTTON_INVALID &&
             SDL_GameControllerGetButton(controller, button);
    };
    yaw += padHeld(ControlAction::YawRight) ? 1.0f : 0.0f;
    yaw -= padHeld(ControlAction::YawLeft) ? 1.0f : 0.0f;
    brake = brake || padHeld(ControlAction::AirBrakes);
  }
  // The sticks are shaped as one sum, after every pad has been added, so sensitivity and limit
  // apply once. Keys and tilt stay outside it.
  const glm::vec2 shaped = shapeStick(stick, settings_);
  roll += shaped.x;
  pitch += shaped.y;
  if (const std::optional<glm::vec2> tilted =
          tilt.axes({settings_.stickSensitivity, settings_.invertPitch})) {
    roll += tilted->x;
    pitch += tilted->y;
  }
  yaw += touch_.yaw;
  brake = brake || touch_.brake;
  Input& input = world.input();
  input.setAxis("Mouse X", roll);
  input.setAxis("Mouse Y", pitch);
  input.setAxis("Horizontal", yaw);
  input.setButton("Fire1", brake);
}

// Any tap, click, key or pad button skips what can be skipped (an intro, a cut scene, typing).
void DeviceInput::pressSkip(const SDL_Event& event, World& world) {
  // A key repeat is neither a press nor a release and leaves the skip button as it is; mouse and
  // finger movement does the same.
  const bool down = (event.type == SDL_KEYDOWN && !event.key.repeat) ||
                    event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN ||
                    event.type == SDL_CONTROLLERBUTTONDOWN;
  const bool up = event.type == SDL_KEYUP || event.type == SDL_MOUSEBUTTONUP ||
                  event.type == SDL_FINGERUP || event.type == SDL_CONTROLLERBUTTONUP;
  if (down || up) world.input().setButton(kSkipButton, down);
}

void DeviceInput::releaseAll(World& world) {
  pointer_.cancel();
  mouseStick_ = false;
  mouseStickValue_ = {0.0f, 0.0f};
  // Fingers still on the screen lose their roles, so their later moves and lifts do nothing, and
  // steering takes a new touch. This is why the stick, yaw and brake values have to be cleared
  // here: no fingerUp() will do it for them.
  fingers_.clear();
  touch_.stick = {0.0f, 0.0f};
  touch_.yaw = 0.0f;
  touch_.brake = false;
  rollKeys_.reset();
  pitchKeys_.reset();
  yawKeys_.reset();
  world.input().releaseAll();
}

}  // namespace aloft
