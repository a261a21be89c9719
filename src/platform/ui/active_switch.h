#pragma once
// Shows or hides one target object from a button's click list (closing a panel, opening a hint).

#include "platform/core/type_registry.h"

namespace aloft {

class ActiveSwitch : public Behaviour {
 public:
  static void describe(TypeBuilder<ActiveSwitch>& type);

  Ref<SceneObject> target;

  void Show();
  void Hide();
  void Toggle();
};

}  // namespace aloft
