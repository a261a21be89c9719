#pragma once
// The level switch of the grid flow that keeps its progress in Preferences: it shows the one
// level object of the scene that matches the chosen level number, or a forced test level.

#include <vector>

#include "platform/core/type_registry.h"

namespace aloft {

class LevelManager : public Behaviour {
 public:
  static void describe(TypeBuilder<LevelManager>& type);

  std::vector<Ref<SceneObject>> Levels;  // level 1, 2, ... in order
  bool isTesting = false;
  int TestLevel = 1;  // 1-based, forced while isTesting

  void initialise() override;
};

}  // namespace aloft
