#pragma once
// The WATCH buttons of the win and fail panels: they ask the program to play the level's kept
// run (its last, or its best) in the window (menus/run_watching.h); at its end the program brings
// the player back to the level. A button can be pressed only while its run is kept: the best
// run's, once the level has been won.

#include <string>

#include "menus/run_watching.h"
#include "platform/core/type_registry.h"

namespace aloft {

class WatchButton : public Behaviour {
 public:
  static void describe(TypeBuilder<WatchButton>& type);

  std::string run = "last";  // "last" or "best"

  void Watch();
  void frame() override;

 private:
  RunWatching::Which which() const;
};

}  // namespace aloft
