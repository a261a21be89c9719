#pragma once
// The runs a player flew, kept to be watched again: each level of a mode, from its scene's load to
// its win or fail panel, is recorded as a replay; when it ends, it joins the level's last few
// runs, and a win faster than any before also becomes its best run. The files live in a folder of
// their own in the data folder ("runs"), apart from the progress, so a run that cannot be written,
// or a file that is damaged, never touches what the player has earned. A level left before its
// end is thrown away.
//
//   runs/flying.replay          the run being flown
//   runs/<level>-run-...replay  the last few runs that ended, won or failed (kept_run_files.h)
//   runs/<level>-best.replay    the fastest win, kept apart: never dropped while it is the best
//   runs/<level>-best.ghost     its track, flown as a ghost beside the player (ghost_flight.h)
//   runs/best-times.json        the fastest win of each level, in seconds of the level timer
//
// <level> is the mode's scene and the level's number, "1st-Mode-3".

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kept_run_files.h"
#include "app/replay_recorder.h"
#include "game/ghost_flight.h"
#include "game/ghost_recorder.h"
#include "menus/run_watching.h"

namespace aloft {

class World;

enum class KeptRun { Last, Best };

class KeptRuns {
 public:
  // `folder` is where the runs are kept; an empty path keeps none.
  explicit KeptRuns(std::filesystem::path folder, KeptRunLimits limits = {});

  // The program calls these around every frame of a run it does not replay.
  void beforeFrame(World& world, double seconds);
  // `steps` counts every physics step since the program started.
  void afterFrame(World& world, long long steps);
  // The game ends: a run still being flown was not finished and is not kept.
  void abandon(World& world);

  // The kept run of a level ("1st Mode" and its level index), when there is one: its newest
  // (Last) or its best.
  std::optional<std::filesystem::path> file(const std::string& scene, int level,
                                            KeptRun which) const;
  // The run of the level's list (runs()) of that name; nothing for a name not in it.
  std::optional<std::filesystem::path> fileOfRun(const std::string& scene, int level,
                                                 const std::string& name) const;
  // The level's kept runs: the best first, then the last few, the newest first.
  std::vector<RunWatching::Run> runs(const std::string& scene, int level) const;
  std::optional<double> bestTime(const std::string& scene, int level) const;
  // Which runs of the level are kept (asked every frame a grid or a panel shows: the answer is
  // remembered until the level's next run is kept).
  RunWatching::Kept kept(const std::string& scene, int level) const;
  // Whether the best run flies as a ghost beside the player (the player's setting).
  void showGhosts(World& world, bool show);

  // The level being flown, while one is recorded.
  bool recording() const { return recorder_.recording(); }
  const ReplayRecorder& recorder() const { return recorder_; }
  // The level last recorded ("" and -1 before the first): the one whose panel is on show.
  const std::string& levelScene() const { return flying_; }
  int levelIndex() const { return level_; }

 private:
  int flownLevel(World& world) const;
  double levelSeconds(World& world) const;
  void begin(World& world, long long steps);
  void keep(World& world, bool won, double seconds);
  void beginGhost(World& world);
  void readBestTimes();
  void writeBestTimes() const;
  std::filesystem::path bestPath(const std::string& scene, int level) const;
  void dropRunsOverLimits(World& world, const std::string& newest);
  std::filesystem::path ghostPath(const std::string& scene, int level) const;

  std::filesystem::path folder_;
  KeptRunLimits limits_;
  ReplayRecorder recorder_;
  std::uint64_t loads_ = 0;  // the scene loads seen after the last frame
  std::string flying_;       // the recorded level's scene, while recording
  int level_ = -1;           // and its index
  long long firstStep_ = 0;
  int coinsAtStart_ = 0;
  int lesson_ = 0;      // the flight-school lesson recorded, 1 to 20; 0 for a mode's level
  bool ended_ = false;  // the recorded level showed its win or fail panel
  std::map<std::string, double> bestTimes_;                 // by "<level>"
  mutable std::map<std::string, RunWatching::Kept> known_;  // by "<level>"
  bool showGhosts_ = true;
  GhostRecorder ghostRecorder_;
  std::unique_ptr<GhostFlight> ghost_;  // the best run's, while a level with one is flown
};

// "<level>" of the files: the scene's name with dashes for what a file name should not hold.
std::string keptRunName(const std::string& scene, int level);

}  // namespace aloft
