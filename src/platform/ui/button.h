#pragma once
// A button: a click list run when the player clicks it while it is active and interactable.

#include "platform/core/type_registry.h"

namespace aloft {

class Button : public Behaviour {
 public:
  static void describe(TypeBuilder<Button>& type);

  ClickList onClick;
  bool interactable = true;

  // True when a click would reach the click list now.
  bool clickable() const { return interactable && isActiveAndEnabled(); }
  // Runs the click list when clickable; returns whether it ran.
  bool click();
};

}  // namespace aloft
