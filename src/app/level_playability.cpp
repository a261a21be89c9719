#include "app/level_playability.h"

#include <fmt/format.h>
#include <stdlib.h>

#include <algorithm>
#include <system_error>

#include "app/program.h"
#include "game/level_end.h"
#include "missions/career_finish.h"
#include "missions/mode_manager.h"
#include "missions/rescue_finish.h"
#include "missions/running_mode.h"
#include "missions/survival_finish.h"
#include "missions/timer.h"
#include "platform/core/live_behaviours.h"
#include "platform/physics/physics.h"

namespace aloft {

namespace fs = std::filesystem;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kLongestFlight = 3600.0;  // seconds; a level that never ends is given up on

// A folder of this run's own for the program's settings and log, gone when the check ends.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "aloft-check-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

Options checkOptions(const fs::path& assets, const fs::path& folder, const std::string& scene) {
  Options options;
  options.headless = true;
  options.assets = assets.string();
  options.dataDir = folder.string();
  options.startScene = scene;
  options.logLevel = "error";
  return options;
}

// The path of `object` below `level`, "" for the level itself.
std::string pathBelow(const SceneObject& level, const SceneObject& object) {
  const std::string full = object.path(), root = level.path();
  return full.size() > root.size() ? full.substr(root.size() + 1) : "";
}

struct Gate {
  Ref<SceneObject> object;
  std::string path;  // below the level
  bool checkpoint = false;
  bool passed = false;
};

// The route's gates in flying order; a checkpoint counts as passed once it is collected.
std::vector<Gate> routeGates(SceneObject& level) {
  std::vector<Gate> gates;
  SceneObject* route = level.findChild("Route");
  for (std::size_t i = 0; route && i < route->childCount(); ++i) {
    SceneObject& gate = route->child(i);
    gates.push_back({gate.ref(), pathBelow(level, gate), gate.compareTag("Checkpoint"), false});
  }
  return gates;
}

bool hasFinish(const SceneObject& level) {
  return level.componentInChildren<CareerFinish>(true) ||
         level.componentInChildren<SurvivalFinish>(true) ||
         level.componentInChildren<RescueFinish>(true);
}

// The ground or solid scenery above a ring's centre, when there is any.
std::optional<float> solidAbove(World& world, const glm::vec3& centre) {
  constexpr float kHeight = 5000.0f;
  const std::optional<RaycastHit> hit =
      world.physics().raycast(centre + glm::vec3(0, kHeight, 0), {0, -1, 0}, kHeight);
  if (!hit) return std::nullopt;
  return hit->point.y;
}

void checkRingsClearOfTheGround(World& world, const std::vector<Gate>& gates,
                                LevelPlayability& out) {
  for (const Gate& gate : gates) {
    if (!gate.checkpoint || !gate.object) continue;
    const glm::vec3 centre = gate.object->transform().position();
    if (const std::optional<float> top = solidAbove(world, centre))
      out.problems.push_back(
          {PlayabilityProblem::Subject::Object, gate.path,
           fmt::format("{} is inside the terrain: its centre is at height {:.0f}, the solid "
                       "surface above it at {:.0f}",
                       gate.object->name(), centre.y, *top)});
  }
}

// How the flight ended, for the problems that name what was not reached.
std::string flightEnd(LevelEnd end, double seconds) {
  if (end == LevelEnd::Failed) return fmt::format("the level failed after {:.1f} s", seconds);
  if (end == LevelEnd::Won) return fmt::format("it won after {:.1f} s without it", seconds);
  return fmt::format("it was still flying after {:.0f} s", seconds);
}

}  // namespace

ModeLevels modeLevels(const fs::path& assets, const std::string& scene) {
  ModeLevels levels;
  ScratchFolder folder;
  Program program(checkOptions(assets, folder.path(), scene));
  if (program.start() != 0) {
    levels.error = fmt::format("the scene \"{}\" cannot be started", scene);
    return levels;
  }
  program.step();
  ModeManager* mode = runningMode(program.world());
  if (!mode) return levels;
  const ModeManager::Screens screens = mode->screens();
  levels.indexKey = std::string(screens.levelIndexKey);
  if (!screens.levels) return levels;
  levels.count = static_cast<int>(screens.levels->size());
  for (const Ref<SceneObject>& level : *screens.levels)
    levels.levelPaths.push_back(level ? level->path() : "");
  return levels;
}

LevelPlayability checkPlayability(const fs::path& assets, const std::string& scene,
                                  const std::string& indexKey, int index) {
  using Subject = PlayabilityProblem::Subject;
  LevelPlayability out;
  ScratchFolder folder;
  Options options = checkOptions(assets, folder.path(), scene);
  options.autopilot = true;
  options.storeSets = {{indexKey, std::to_string(index)}};
  Program program(std::move(options));
  if (program.start() != 0) {
    out.problems.push_back({Subject::Level, "", "the scene cannot be started"});
    return out;
  }
  World& world = program.world();
  program.step();
  program.step();  // the level's colliders have joined the physics by the second step
  ModeManager* mode = runningMode(world);
  const ModeManager::Screens screens = mode ? mode->screens() : ModeManager::Screens{};
  if (!screens.levels || index >= static_cast<int>(screens.levels->size()) ||
      !(*screens.levels)[index]) {
    out.problems.push_back({Subject::Level, "", "the mode has no such level"});
    return out;
  }
  SceneObject& level = *(*screens.levels)[index];
  out.levelPath = level.path();
  std::vector<Gate> gates = routeGates(level);
  if (gates.empty())
    out.problems.push_back({Subject::Level, "", "the level has no Route of gates"});
  const bool finish = hasFinish(level);
  if (!finish) out.problems.push_back({Subject::Level, "", "the level has no finish volume"});
  checkRingsClearOfTheGround(world, gates, out);

  // Flown to its end, or for twice the level's time and half a minute more. The mode sets the
  // level's time once its opening panel is closed, so it is read as the flight goes.
  std::optional<double> timeSpent;  // the level timer's, once it runs
  LevelEnd end = LevelEnd::Playing;
  double flown = 0.0;
  for (; flown < 2.0 * out.levelTime + 30.0 && flown < kLongestFlight && end == LevelEnd::Playing;
       flown += kFrame) {
    program.step();
    // A timer that ran out stops counting; the flight's time then goes on until the ending.
    if (const Timer* timer = live<Timer>(world)) {
      if (!timer->gameOver) {
        timeSpent = timer->timeSpent;
        out.levelTime = std::max(out.levelTime, double(timer->time + timer->timeSpent));
      } else if (timeSpent && timer->time <= 0.0f && !mode->levelEnded()) {
        *timeSpent += kFrame;
      }
    }
    // An ending may hide the whole level; what it hides was not flown through.
    if (!mode->levelEnded())
      for (Gate& gate : gates)
        gate.passed = gate.passed || !gate.object || !gate.object->activeInHierarchy();
    end = levelEnd(world);
  }
  const double seconds = timeSpent && end == LevelEnd::Won ? *timeSpent : flown;
  for (const Gate& gate : gates)
    if (gate.checkpoint && !gate.passed)
      out.problems.push_back(
          {Subject::Object, gate.path,
           fmt::format("{} is not reached: the autopilot never flew through it ({})",
                       gate.path.substr(gate.path.rfind('/') + 1), flightEnd(end, seconds))});
  if (finish && end != LevelEnd::Won)
    out.problems.push_back({Subject::Level, "",
                            fmt::format("the finish is not reached: the autopilot did not win "
                                        "({})",
                                        flightEnd(end, seconds))});
  if (end != LevelEnd::Won) return out;
  out.autopilotSeconds = seconds;
  const double needed = std::max(seconds * kLevelTimeMargin, seconds + kLevelTimeSlack);
  if (out.levelTime < needed)
    out.problems.push_back(
        {Subject::LevelTime, "",
         fmt::format("the level time {:.0f} s is too short: the autopilot takes {:.1f} s, so a "
                     "person needs at least {:.0f} s",
                     out.levelTime, seconds, std::ceil(needed))});
  return out;
}

}  // namespace aloft
