/*
 * Records each level while it is flown and files the recording when the level ends. afterFrame
 * drives it: a new scene load throws away an unfinished recording and begins another, later frames
 * feed the recorders, and the first frame in which the level is won or lost hands over to keep.
 * That moves the recording into the level's list, trims the list, and copies a faster win to the
 * best run. Questions about kept runs are answered from the folder, except for the best times held
 * in memory and the answers of kept, which are cached until the next run ends.
 */
#include "app/kept_runs.h"

#include <fmt/format.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <system_error>

#include "flightschool/flight_school_manager.h"
#include "flightschool/level_objects.h"
#include "flightschool/selected_lesson.h"
#include "game/level_end.h"
#include "missions/mode_manager.h"
#include "missions/running_mode.h"
#include "missions/timer.h"
#include "platform/ads/ads.h"
#include "platform/core/file_text.h"
#include "platform/core/json_text.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "progress/keys.h"

namespace aloft {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFlying = "flying.replay";
constexpr const char* kBestTimes = "best-times.json";

// Written beside and renamed over, so a crash mid-write leaves the old file or the new one.
bool replaceFile(const fs::path& file, const std::string& text) {
  const fs::path partial = fs::path(file.string() + ".partial");
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) return false;
  }
  // The stream is closed at the end of the block above. Renaming it while open could put a file in
  // place whose text is still in the buffer.
  std::error_code ec;
  fs::rename(partial, file, ec);
  return !ec;
}

// Goes through replaceFile, so `to` keeps its old content until the new one is complete, and stays
// as it was when `from` cannot be read.
bool copyOver(const fs::path& from, const fs::path& to) {
  std::string why;
  const std::optional<std::string> text = readRegularFile(from, why);
  return text && replaceFile(to, *text);
}

}  // namespace

// `level` counts from 0 and the name from 1: "1st Mode" with index 2 gives "1st-Mode-3". The
// result is the prefix of the level's files and also the key of bestTimes_ and known_, so changing
// it would orphan what is already on disk.
std::string keptRunName(const std::string& scene, int level) {
  std::string name;
  for (const char c : scene)
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
  return fmt::format("{}-{}", name, level + 1);
}

KeptRuns::KeptRuns(fs::path folder, KeptRunLimits limits)
    : folder_(std::move(folder)), limits_(limits) {
  readBestTimes();
}

fs::path KeptRuns::bestPath(const std::string& scene, int level) const {
  return folder_ / fmt::format("{}-best.replay", keptRunName(scene, level));
}

fs::path KeptRuns::ghostPath(const std::string& scene, int level) const {
  return folder_ / fmt::format("{}-best.ghost", keptRunName(scene, level));
}

std::optional<fs::path> KeptRuns::file(const std::string& scene, int level, KeptRun which) const {
  if (folder_.empty()) return std::nullopt;
  if (which == KeptRun::Last) {
    const std::vector<KeptRunFile> last =
        runsOfLevel(listKeptRuns(folder_), keptRunName(scene, level));
    if (last.empty()) return std::nullopt;
    return folder_ / last.front().name;
  }
  const fs::path best = bestPath(scene, level);
  std::error_code ec;
  if (!fs::is_regular_file(best, ec)) return std::nullopt;
  return best;
}

// The name is only looked up in the level's list and never joined to the folder unchecked, so a
// name with a path in it, or one of another level, finds nothing.
std::optional<fs::path> KeptRuns::fileOfRun(const std::string& scene, int level,
                                            const std::string& name) const {
  for (const RunWatching::Run& run : runs(scene, level))
    if (run.name == name) return folder_ / run.name;
  return std::nullopt;
}

std::vector<RunWatching::Run> KeptRuns::runs(const std::string& scene, int level) const {
  std::vector<RunWatching::Run> runs;
  if (folder_.empty()) return runs;
  if (const std::optional<fs::path> best = file(scene, level, KeptRun::Best)) {
    // The best run's file name holds no details, so the outcome is set here and the time comes
    // from bestTimes_; it is empty if the list of times was lost. As the best file is a copy, the
    // same flight can also appear among the last runs below.
    RunWatching::Run run;
    run.name = best->filename().string();
    run.best = true;
    run.outcome = RunWatching::Outcome::Won;
    run.seconds = bestTime(scene, level);
    runs.push_back(run);
  }
  for (const KeptRunFile& file : runsOfLevel(listKeptRuns(folder_), keptRunName(scene, level)))
    runs.push_back({file.name, false, file.outcome, file.seconds, file.coins, file.ended});
  return runs;
}

std::optional<double> KeptRuns::bestTime(const std::string& scene, int level) const {
  const auto it = bestTimes_.find(keptRunName(scene, level));
  if (it == bestTimes_.end()) return std::nullopt;
  return it->second;
}

// Listing the folder is too slow for every frame, so the first answer is stored, including the
// answer that there is no run. It stays right only as long as whatever adds or removes runs also
// clears known_, as keep does.
RunWatching::Kept KeptRuns::kept(const std::string& scene, int level) const {
  const std::string name = keptRunName(scene, level);
  auto known = known_.find(name);
  if (known == known_.end()) {
    RunWatching::Kept runs;
    runs.last = file(scene, level, KeptRun::Last).has_value();
    runs.best = file(scene, level, KeptRun::Best).has_value();
    if (runs.best) runs.bestSeconds = bestTime(scene, level);
    known = known_.emplace(name, runs).first;
  }
  return known->second;
}

void KeptRuns::readBestTimes() {
  if (folder_.empty()) return;
  std::string why;
  const std::optional<std::string> text = readRegularFile(folder_ / kBestTimes, why);
  if (!text) return;
  std::string error;
  const std::optional<nlohmann::json> json =
      parseJsonText(*text, (folder_ / kBestTimes).string(), error);
  // A damaged list only loses the times; the next win writes it again.
  if (!json || !json->is_object()) return;
  for (const auto& [level, seconds] : json->items())
    if (seconds.is_number() && seconds.get<double>() > 0.0) bestTimes_[level] = seconds;
}

void KeptRuns::writeBestTimes() const {
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [level, seconds] : bestTimes_)
    json[level] = seconds;
  replaceFile(folder_ / kBestTimes, json.dump(2) + "\n");
}

void KeptRuns::beforeFrame(World& world, double seconds) {
  // Once the level has ended, its recording is finished, so frames of the win or fail panel are
  // not passed on.
  if (recording() && !ended_) recorder_.beforeFrame(world, seconds);
}

// The level of a mode that the store names, or the flight-school lesson chosen; -1 for none.
int KeptRuns::flownLevel(World& world) const {
  if (ModeManager* mode = runningMode(world)) {
    const ModeManager::Screens screens = mode->screens();
    return screens.levelIndexKey.empty() ? -1 : world.store().readInt(screens.levelIndexKey);
  }
  const int lesson = SelectedLesson::of(world).number;
  // Lessons count from 1 and levels from 0, so lesson 4 gives 3. A number outside the table of
  // lessons counts as no level.
  const bool lessonFlown = live<FlightSchoolManager>(world) && lesson >= 1 &&
                           lesson <= static_cast<int>(LevelObjects::lessons().size());
  return lessonFlown ? lesson - 1 : -1;
}

// The level timer: a mode's counts up, a lesson's counts down from the lesson's time.
double KeptRuns::levelSeconds(World& world) const {
  if (const Timer* timer = live<Timer>(world)) return timer->timeSpent;
  // A lesson of 120 s with 45 s left has taken 75 s. lesson_ is 0 for a mode's level, which must
  // not be used as an index here.
  if (const FlightSchoolManager* school = live<FlightSchoolManager>(world); school && lesson_ > 0)
    return LevelObjects::lessons()[lesson_ - 1].seconds - school->secondsLeft;
  return world.time().realTime();
}

// Does nothing when no folder is set or the loaded scene is not a level. The seed and the physics
// step are reset before the recorder starts, so that what it records follows from the state
// written in `start`.
void KeptRuns::begin(World& world, long long steps) {
  if (folder_.empty()) return;
  const int level = flownLevel(world);
  if (level < 0) return;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  ReplayStart start;
  start.scene = world.scenes().currentName();
  // The level starts from a known seed and a whole physics step, as a replay of it does.
  start.seed = Random::kDefaultSeed;
  world.random().seed(start.seed);
  world.startOnAWholeStep();
  start.networkUp = world.device().networkReachable();
  start.personWatchesAdverts = world.ads().viewer() == AdViewer::Person;
  start.appOpenShown = true;  // the session began before the level
  start.store = world.store().entries();
  level_ = level;
  lesson_ = runningMode(world) ? 0 : level + 1;
  start.lesson = lesson_;
  // keep subtracts this from the count at the end: 250 coins now and 262 then are 12 gained.
  coinsAtStart_ = world.store().readInt(keys::kCoinCount);
  start.level = std::to_string(level_);
  if (std::string error = recorder_.begin(world, folder_ / kFlying, start, ALOFT_VERSION);
      !error.empty()) {
    world.log().warnf("The level's run is not kept: {}", error);
    return;
  }
  flying_ = start.scene;
  // The recorder is given steps counted from here: a level begun at step 5000 is at 12 when the
  // program reaches 5012.
  firstStep_ = steps;
  ended_ = false;
  // The ghost's track follows a mode's level timer, which a lesson does not have.
  if (lesson_ > 0) {
    ghost_.reset();
    return;
  }
  ghostRecorder_.begin(world);
  beginGhost(world);
}

// The ghost of the level before goes first, whatever happens next. A missing ghost file is normal
// for a level not yet won and passes silently; one that cannot be parsed is logged, and the level
// is flown without a ghost.
void KeptRuns::beginGhost(World& world) {
  ghost_.reset();
  if (!showGhosts_) return;
  const fs::path file = ghostPath(flying_, level_);
  std::string why;
  const std::optional<std::string> text = readRegularFile(file, why);
  if (!text) return;
  std::string error;
  std::optional<GhostTrack> track = parseGhostTrack(*text, file.string(), error);
  if (!track) {
    world.log().warnf("The best run's ghost is not shown: {}", error);
    return;
  }
  ghost_ = std::make_unique<GhostFlight>(std::move(*track));
  ghost_->begin(world);
}

// Switching off takes the ghost out of the world before it is destroyed. Switching on only sets
// the flag: the ghost appears when the next level begins.
void KeptRuns::showGhosts(World& world, bool show) {
  if (show == showGhosts_) return;
  showGhosts_ = show;
  if (!show && ghost_) {
    ghost_->remove(world);
    ghost_.reset();
  }
}

// The order matters: the recorder finishes before the file is measured and renamed, and the run
// has its final name before the old ones are dropped, so that it is counted with them. An early
// return after a failure leaves the best run and its time as they were.
void KeptRuns::keep(World& world, bool won, double seconds) {
  recorder_.finish(world);
  known_.clear();  // the limits may drop other levels' runs too
  const fs::path flown = folder_ / kFlying;
  std::error_code ec;
  // A recording larger than a level's whole allowance is removed at once, and the best run is not
  // considered for it either.
  if (const std::uintmax_t bytes = fs::file_size(flown, ec); !ec && bytes > limits_.levelBytes) {
    world.log().warnf("The level's run is not kept: its {} bytes are more than a level keeps",
                      bytes);
    fs::remove(flown, ec);
    return;
  }
  const std::string level = keptRunName(flying_, level_);
  const std::vector<KeptRunFile> before = runsOfLevel(listKeptRuns(folder_), level);
  // The list is sorted with the highest number first, so runs 7, 6 and 5 are followed by 8.
  // Numbers are not reused while the newest run stays in the folder. A level with only an earlier
  // version's file, number 0, goes on with 1.
  const long long number = before.empty() ? 1 : before.front().number + 1;
  const int coins = world.store().readInt(keys::kCoinCount) - coinsAtStart_;
  const auto ended =
      std::chrono::duration_cast<std::chrono::seconds>(world.device().utcNow().time_since_epoch());
  const std::string name = keptRunFileName(level, number, won, seconds, coins, ended.count());
  fs::rename(flown, folder_ / name, ec);
  if (ec) {
    world.log().warnf("The level's run is not kept: {}", ec.message());
    return;
  }
  dropRunsOverLimits(world, name);
  const std::optional<double> best = bestTime(flying_, level_);
  // A win has to be faster: equalling the best time changes nothing. The first win of a level has
  // no time to beat.
  if (!won || (best && *best <= seconds)) return;
  // The file is copied, not moved, so the run also stays in the level's list until the limits drop
  // it. The time is stored only after the copy has worked; otherwise the list would name a time
  // whose run is not there.
  if (!copyOver(folder_ / name, bestPath(flying_, level_))) {
    world.log().warnf("The level's best run is not kept: {} cannot be written",
                      bestPath(flying_, level_).string());
    return;
  }
  // Lessons record no track. If the ghost cannot be written, the best run and its time are kept
  // all the same.
  if (lesson_ == 0 &&
      !replaceFile(ghostPath(flying_, level_), ghostTrackText(ghostRecorder_.track())))
    world.log().warnf("The best run's ghost is not kept: {} cannot be written",
                      ghostPath(flying_, level_).string());
  bestTimes_[level] = seconds;
  writeBestTimes();
  world.log().writef("A best run of {} level {} is kept: {:.2f} s", flying_, level_ + 1, seconds);
}

// The oldest runs go once a level keeps too many or the folder holds too much; the best runs
// are none of them.
void KeptRuns::dropRunsOverLimits(World& world, const std::string& newest) {
  for (const std::string& name : runsOverLimits(listKeptRuns(folder_), limits_, newest)) {
    std::error_code ec;
    fs::remove(folder_ / name, ec);
    // A file that cannot be removed does not stop the others. It is still in the folder at the
    // next listing and is considered again then.
    if (ec) world.log().warnf("The old run {} cannot be removed: {}", name, ec.message());
  }
}

// Call once after every frame. The frame that sees a new load only starts the recording; feeding
// begins with the next one. Comparing the count of loads, not the scene's name, also catches a
// level that is loaded again.
void KeptRuns::afterFrame(World& world, long long steps) {
  if (const std::uint64_t loads = world.scenes().loadsCompleted(); loads != loads_) {
    loads_ = loads;
    abandon(world);
    begin(world, steps);
    return;
  }
  // Stands before the return below, so the ghost flies on after the player's own level has ended.
  if (ghost_) ghost_->afterFrame(world);
  if (!recording() || ended_) return;
  recorder_.afterFrame(world, steps - firstStep_);
  if (lesson_ == 0) ghostRecorder_.afterFrame(world);
  const LevelEnd end = levelEnd(world);
  if (end == LevelEnd::Playing) return;
  // Set before keep, so each level is filed once even when keep gives up early.
  ended_ = true;
  keep(world, end == LevelEnd::Won, levelSeconds(world));
}

// The recorder is finished before its file is removed. The error is ignored, since a file already
// gone is as good as one removed.
void KeptRuns::abandon(World& world) {
  if (!recording()) return;
  recorder_.finish(world);
  std::error_code ec;
  fs::remove(folder_ / kFlying, ec);
}

}  // namespace aloft
