#pragma once
// Loads a scene of the build list by name from a button's click list (the menu's "Play" buttons).
// The load takes effect at the end of the frame, as every scene load does.

#include <string>

#include "platform/core/type_registry.h"

namespace aloft {

class SceneLoadButton : public Behaviour {
 public:
  static void describe(TypeBuilder<SceneLoadButton>& type);

  void LoadScene(const std::string& sceneName);
};

}  // namespace aloft
