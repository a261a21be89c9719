#pragma once
// The WATCH buttons of the win and fail panels: they ask the program to play the level's kept
// run (its last, or its best) in the window. The program answers between frames: it plays the
// run on a copy of the progress the run started from and, at its end, brings the player back to
// the level.

#include <optional>
#include <string>

#include "platform/core/service.h"
#include "platform/core/type_registry.h"

namespace aloft {

// What the buttons ask of the program; it takes the request after the frame.
class RunWatching : public Service {
 public:
  enum class Which { Last, Best };
  std::optional<Which> requested;
};

class WatchButton : public Behaviour {
 public:
  static void describe(TypeBuilder<WatchButton>& type);

  std::string run = "last";  // "last" or "best"

  void Watch();
};

}  // namespace aloft
