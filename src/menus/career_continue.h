#pragma once
// The menu's way into Career mode until the level grid exists: it plays the stored level, and once
// every level has been flown (the stored index is past the last one) it starts again at level 1,
// so the player is never sent back to the menu by an index the scene has no level for.

#include "platform/core/type_registry.h"

namespace aloft {

class CareerContinue : public Behaviour {
 public:
  static void describe(TypeBuilder<CareerContinue>& type);

  int levelCount = 15;  // levels of the Career scene
  std::string scene = "1st Mode";

  void Play();
};

}  // namespace aloft
