#include "platform/ui/button.h"

namespace aloft {

void Button::describe(TypeBuilder<Button>& type) {
  type.field("onClick", &Button::onClick);
  type.field("interactable", &Button::interactable);
  type.field("normalColor", &Button::normalColor);
  type.field("hoverColor", &Button::hoverColor);
  type.field("pressedColor", &Button::pressedColor);
  type.field("disabledColor", &Button::disabledColor);
}

bool Button::click() {
  if (!clickable()) return false;
  // Copy first: an operation may reload the scene or change this very list.
  const ClickList actions = onClick;
  for (const ClickAction& action : actions)
    action.run();
  return true;
}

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
