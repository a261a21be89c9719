/*
 * Takes a click through a fixed order: refused unless clickable, then reported to the input tap,
 * then sounded, and last the actions run. The look is worked out from the interactable, pressed
 * and hovered flags at each call, so a changed flag or colour counts from the next call.
 */
#include "platform/ui/button.h"

#include "platform/audio/audio.h"
#include "platform/core/input_tap.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"

namespace aloft {

void Button::describe(TypeBuilder<Button>& type) {
  type.field("onClick", &Button::onClick);
  type.field("interactable", &Button::interactable);
  type.field("normalColor", &Button::normalColor);
  type.field("hoverColor", &Button::hoverColor);
  type.field("pressedColor", &Button::pressedColor);
  type.field("disabledColor", &Button::disabledColor);
  type.field("focusPriority", &Button::focusPriority);
}

namespace {

constexpr float kClickVolume = 0.6f;

// The nearest canvas above the button that names a click sound.
const ClipName* clickSoundFor(const SceneObject& object) {
  // Starts at the button's own object. A canvas whose clip name is empty is passed over, so one
  // further up can still supply the sound.
  for (const SceneObject* o = &object; o; o = o->parent())
    if (const Canvas* canvas = o->component<Canvas>(); canvas && !canvas->clickSound.name.empty())
      return &canvas->clickSound;
  return nullptr;
}

}  // namespace

bool Button::click() {
  if (!clickable()) return false;
  reportAct(world(), InputTap::Act::Press, object().path());
  if (const ClipName* sound = clickSoundFor(object()))
    world().audio().playOnce(sound->name, kClickVolume);
  // Copy first: an operation may reload the scene or change this very list.
  const ClickList actions = onClick;
  for (const ClickAction& action : actions)
    action.run();
  // An empty list still counts as a click.
  return true;
}

// The order sets precedence: hovered and pressed together give Pressed, and a button that is not
// interactable gives Disabled whatever the pointer does.
ButtonState Button::state() const {
  if (!interactable) return ButtonState::Disabled;
  if (pressed_) return ButtonState::Pressed;
  if (hovered_) return ButtonState::Hover;
  return ButtonState::Normal;
}

glm::vec4 Button::tint() const {
  switch (state()) {
    case ButtonState::Hover:
      return hoverColor;
    case ButtonState::Pressed:
      return pressedColor;
    case ButtonState::Disabled:
      return disabledColor;
    case ButtonState::Normal:
      break;
  }
  return normalColor;
}

}  // namespace aloft
