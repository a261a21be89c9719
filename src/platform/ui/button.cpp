#include "platform/ui/button.h"

namespace aloft {

void Button::describe(TypeBuilder<Button>& type) {
  type.field("onClick", &Button::onClick);
  type.field("interactable", &Button::interactable);
}

bool Button::click() {
  if (!clickable()) return false;
  // Copy first: an operation may reload the scene or change this very list.
  const ClickList actions = onClick;
  for (const ClickAction& action : actions)
    action.run();
  return true;
}

}  // namespace aloft
