#pragma once
// The files of the last few runs of every level in the runs folder. Each run's file name holds
// what its level's card shows of it, so the folder alone is the list: a file is either there,
// whole (it is renamed into place), or not, and no index can disagree with it.
//
//   <level>-run-<n>-<won|failed>-<centiseconds>-<coins>-<ended>.replay
//
// <n> counts the level's runs from 1, <centiseconds> is the level timer at its end, <coins> what
// the run gained, <ended> when it ended, in seconds since 1970 (UTC). "<level>-last.replay", the
// one last run that earlier versions kept, reads as the level's oldest run, its outcome unknown.
// The level's best run ("<level>-best.replay") is kept apart and is none of these.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "menus/run_watching.h"

namespace aloft {

struct KeptRunFile {
  std::string name;      // the file's name in the runs folder
  std::string level;     // "<level>"
  long long number = 0;  // 0 for an earlier version's "-last.replay"
  RunWatching::Outcome outcome = RunWatching::Outcome::Unknown;
  std::optional<double> seconds;
  std::optional<int> coins;
  std::optional<std::int64_t> ended;
  std::uintmax_t bytes = 0;
};

// How many runs are kept, and how much of the disk they may take: at most `perLevel` runs and
// `levelBytes` of a level, and `allBytes` of every level's together. The level's newest run is
// always kept; the oldest go first.
struct KeptRunLimits {
  std::size_t perLevel = 5;
  std::uintmax_t levelBytes = 8u << 20;  // about 40 minutes of flight in a window
  std::uintmax_t allBytes = 64u << 20;
};

std::string keptRunFileName(const std::string& level, long long number, bool won, double seconds,
                            int coins, std::int64_t ended);
// What the name tells of a kept run, or nothing for a file that is none.
std::optional<KeptRunFile> parseKeptRunFileName(const std::string& name);

// Every level's kept runs in `folder`, with their sizes.
std::vector<KeptRunFile> listKeptRuns(const std::filesystem::path& folder);
// The runs of `level` among `all`, the newest first.
std::vector<KeptRunFile> runsOfLevel(const std::vector<KeptRunFile>& all, const std::string& level);
// The names of the runs to remove so that `all` keeps within `limits`; `newest` (the run just
// kept) is never among them.
std::vector<std::string> runsOverLimits(const std::vector<KeptRunFile>& all,
                                        const KeptRunLimits& limits, const std::string& newest);

}  // namespace aloft
