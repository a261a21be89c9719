#pragma once
// The WATCH buttons of the win and fail panels: they ask the program to play the level's kept
// run (its last, or its best) in the window (menus/run_watching.h); at its end the program brings
// the player back to the level. A button can be pressed only while its run is kept: the best
// run's, once the level has been won. The panel's RUNS button, which opens the list of every kept
// run (menus/runs_panel.h), is one too ("any"): it can be pressed while the level keeps a run.

#include <string>

#include "menus/run_watching.h"
#include "platform/core/type_registry.h"

namespace aloft {

class WatchButton : public Behaviour {
 public:
  static void describe(TypeBuilder<WatchButton>& type);

  std::string run = "last";  // "last", "best" or "any"

  void Watch();
  void frame() override;

 private:
  RunWatching::Which which() const;
};

}  // namespace aloft
