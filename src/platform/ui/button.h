#pragma once
// A button: a click list run when the player clicks it while it is active and interactable. Its
// look tints the Image on the same object: normal, hover, pressed, or disabled when not
// interactable. The pointer dispatch sets the hover and pressed state. A click plays the click
// sound of the nearest canvas above that names one. Of the buttons keys and pads can reach, the
// focus starts on the one with the highest `focusPriority` (a screen's main action), so the first
// press of a pad lands there rather than on whatever sits top left.

#include <glm/glm.hpp>

#include "platform/core/type_registry.h"

namespace aloft {

enum class ButtonState { Normal, Hover, Pressed, Disabled };

class Button : public Behaviour {
 public:
  static void describe(TypeBuilder<Button>& type);

  ClickList onClick;
  bool interactable = true;
  glm::vec4 normalColor{1.0f};
  glm::vec4 hoverColor{0.92f, 0.92f, 0.92f, 1.0f};
  glm::vec4 pressedColor{0.75f, 0.75f, 0.75f, 1.0f};
  glm::vec4 disabledColor{0.6f, 0.6f, 0.6f, 0.6f};
  int focusPriority = 0;  // higher first; ties go in reading order

  // True when a click would reach the click list now.
  bool clickable() const { return interactable && isActiveAndEnabled(); }
  // Runs the click list when clickable; returns whether it ran.
  bool click();

  void setPointerState(bool hovered, bool pressed) {
    hovered_ = hovered;
    pressed_ = pressed;
  }
  ButtonState state() const;
  // The tint for the current state, multiplied into the element's colours.
  glm::vec4 tint() const;

  void deactivated() override { setPointerState(false, false); }

 private:
  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace aloft
