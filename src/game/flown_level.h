#pragma once
// What the ghost and its recording follow of the level being flown: the player's aircraft, the
// level timer's time, and how many of the level's checkpoints the player has passed (a checkpoint
// is passed when it is collected and goes out of sight while the level still runs).

#include <cstddef>
#include <optional>
#include <vector>

#include "flight/aeroplane_controller.h"
#include "platform/core/world.h"

namespace aloft {

class FlownLevel {
 public:
  // Finds the running mode's level and its checkpoints; nothing is followed outside a level.
  void find(World& world);
  bool found() const { return found_; }

  AeroplaneController* aircraft(World& world);
  // The level timer's seconds, once it runs; nothing before, or once it has stopped.
  std::optional<float> time(World& world) const;
  // Checks the checkpoints after a frame; returns how many were newly passed.
  std::size_t update(World& world);
  std::size_t passed() const { return passed_; }

 private:
  bool found_ = false;
  Ref<AeroplaneController> aircraft_;
  std::vector<Ref<SceneObject>> checkpoints_;
  std::vector<bool> gone_;
  std::size_t passed_ = 0;
};

}  // namespace aloft
