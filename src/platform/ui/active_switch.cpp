/*
 * Gives a click list operations that switch one target object on, off or to the opposite of its
 * current state, doing nothing when the target resolves to null.
 */
#include "platform/ui/active_switch.h"

#include "platform/core/scene_object.h"

namespace aloft {

void ActiveSwitch::describe(TypeBuilder<ActiveSwitch>& type) {
  type.field("target", &ActiveSwitch::target).required();
  type.operation("Show", &ActiveSwitch::Show);
  type.operation("Hide", &ActiveSwitch::Hide);
  type.operation("Toggle", &ActiveSwitch::Toggle);
}

void ActiveSwitch::Show() {
  if (SceneObject* t = target.get()) t->setActive(true);
}

void ActiveSwitch::Hide() {
  if (SceneObject* t = target.get()) t->setActive(false);
}

void ActiveSwitch::Toggle() {
  // Reads the state at the call, so two toggles in a row cancel out.
  if (SceneObject* t = target.get()) t->setActive(!t->activeSelf());
}

}  // namespace aloft
