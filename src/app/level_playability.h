#pragma once
// Whether a mode's level can be played as it is laid out: the scene is started headless on that
// level with the autopilot at the controls, as a person would play it, and what it finds is
// written down as problems:
//
//   - a level without a Route of gates, or without a finish volume;
//   - a checkpoint ring whose centre lies inside the ground or the solid scenery below it;
//   - a checkpoint the autopilot never flies through, and a finish it never reaches (it crashed,
//     the level failed, or it was still flying long after the level's time);
//   - a level time shorter than the autopilot's time with a margin, so that a person who flies
//     less surely than the bot still has room.
//
// The run keeps its progress in memory and its log in a folder of its own, so the player's saved
// progress is never read or touched.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace aloft {

// A person needs this much more time than the autopilot, and at least kLevelTimeSlack seconds.
inline constexpr double kLevelTimeMargin = 1.1;
inline constexpr double kLevelTimeSlack = 5.0;

struct PlayabilityProblem {
  enum class Subject { Level, Object, LevelTime };
  Subject subject = Subject::Level;
  std::string object;  // for an Object: its path below the level's root ("Route/Ring 2")
  std::string what;
};

struct LevelPlayability {
  std::string levelPath;                   // the level's root in the scene ("/Levels/Level 1")
  std::optional<double> autopilotSeconds;  // the level timer's time at the autopilot's win
  double levelTime = 0.0;                  // seconds the level gives
  std::vector<PlayabilityProblem> problems;
};

// The number of levels of the mode in `scene`, and the store key that chooses one; 0 levels for
// a scene without a mode. `error` is set when the scene cannot be started.
struct ModeLevels {
  std::string indexKey;
  int count = 0;
  std::vector<std::string> levelPaths;  // each level's root in the scene
  std::string error;
};
ModeLevels modeLevels(const std::filesystem::path& assets, const std::string& scene);

// Flies level `index` of the mode in `scene`.
LevelPlayability checkPlayability(const std::filesystem::path& assets, const std::string& scene,
                                  const std::string& indexKey, int index);

}  // namespace aloft
