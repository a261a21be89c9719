#pragma once
// The lesson the player chose on the flight-school grid, handed to the lesson scene. It belongs to
// the world, so it outlives scene loads and starts at 0 ("no lesson chosen") in every new world.

#include "platform/core/service.h"

namespace aloft {

class World;

class SelectedLesson : public Service {
 public:
  static SelectedLesson& of(World& world);

  int number = 0;  // 1 to 20; 0 until the first choice
};

}  // namespace aloft
