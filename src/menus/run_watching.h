#pragma once
// What the game asks of the program about the runs it keeps (app/kept_runs.h): which runs a level
// has, for the level grids, and to play one of them in the window. The program answers between
// frames: it plays the run on a copy of the progress the run started from and, at its end, brings
// the player back where the run was asked for (the level's panel restarts the level; a grid's
// card goes back to that grid).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/service.h"

namespace aloft {

class RunWatching : public Service {
 public:
  enum class Which { Last, Best };

  // The runs kept of a level.
  struct Kept {
    bool last = false;                  // the last run that ended, won or failed
    bool best = false;                  // the fastest win
    std::optional<double> bestSeconds;  // its time on the level timer
  };

  enum class Outcome { Won, Failed, Unknown };
  // One kept run, as a list of them shows it.
  struct Run {
    std::string name;   // which run: its file's name
    bool best = false;  // the level's fastest win
    Outcome outcome = Outcome::Unknown;
    std::optional<double> seconds;      // the level timer at its end
    std::optional<int> coins;           // what it gained
    std::optional<std::int64_t> ended;  // seconds since 1970, UTC
  };

  // The run asked for; the program takes the request after the frame.
  std::optional<Which> requested;
  // Or one run of the level's list by its name (runsOf), when not "".
  std::string run;
  // Of which level: a mode's scene and a level index; "" and -1 for the level last flown (whose
  // win or fail panel is on show).
  std::string scene;
  int level = -1;
  // Where the menu goes back to once the run has played: the path of the grid that asked, "" for
  // none. The menu clears it when it has gone back there.
  std::string returnTo;

  // What the program keeps of (scene, level); nothing where runs are not kept.
  std::function<Kept(const std::string& scene, int level)> keptOf;
  Kept kept(const std::string& sceneName, int levelIndex) const {
    return keptOf ? keptOf(sceneName, levelIndex) : Kept{};
  }
  // The kept runs of (scene, level) to pick from: the best first, then the last few, the newest
  // first.
  std::function<std::vector<Run>(const std::string& scene, int level)> runsOf;
  std::vector<Run> runs(const std::string& sceneName, int levelIndex) const {
    return runsOf ? runsOf(sceneName, levelIndex) : std::vector<Run>{};
  }
};

}  // namespace aloft
