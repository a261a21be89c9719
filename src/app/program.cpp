#include "app/program.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "app/game_window.h"
#include "app/level_check.h"
#include "app/log_rotation.h"
#include "app/null_frontend.h"
#include "app/platform_services.h"
#include "app/replay_file.h"
#include "app/standard_streams.h"
#include "app/state_hash.h"
#include "app/stop_signals.h"
#include "flightschool/selected_lesson.h"
#include "game/game_types.h"
#include "game/level_end.h"
#include "game/watch_button.h"
#include "platform/ads/test_ad_network.h"
#include "platform/analytics/analytics_recorder.h"
#include "platform/analytics/event_log.h"
#include "platform/audio/audio.h"
#include "platform/core/file_text.h"
#include "platform/core/game_speed.h"
#include "platform/core/output_lines.h"
#include "platform/core/scene_manager.h"
#include "platform/input/tilt_control.h"
#include "platform/physics/surface_cache.h"
#include "platform/render/render_settings.h"
#include "platform/settings/player_settings.h"
#include "platform/settings/settings.h"
#include "platform/store/memory_store.h"
#include "platform/store/save_file.h"
#include "platform/store/save_folder.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store.h"
#include "platform/ui/progress_notice.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_dump.h"
#include "platform/ui/ui_scaling.h"
#include "progress/player_sound.h"
#include "progress/preferences.h"

namespace aloft {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock does not jump when the system time is set, so a measured span is never
// negative.
double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// "2026-12-24T23:59:58.250Z", as parseUtcTime reads it.
std::string utcText(UtcTime time) {
  const auto day = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss clock{time - day};
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                     clock.hours().count(), clock.minutes().count(), clock.seconds().count(),
                     clock.subseconds().count());
}

}  // namespace

Program::Program(Options options) : options_(std::move(options)), created_(Clock::now()) {
  folders_ =
      resolveFolders(options_.dataDir.empty() ? std::nullopt : expandDataDir(options_.dataDir));
  world_ = std::make_unique<World>();
  assist_ = std::make_unique<FlightAssist>(*world_);
}

// Members are destroyed in reverse order of declaration, so the front-end, the assist, the
// autopilot and the preferences binding are all gone before the world they were given. Moving
// world_ below them in the class would break that.
Program::~Program() = default;

void Program::reportCrashes(std::string commandLine) {
  // A page has no fatal signals, and closing it is its usual end rather than an end out of order,
  // so the browser build keeps no count of crashed starts.
  if (!kFramesFromTheBrowser && folders_.keepProgress && !folders_.data.empty())
    crash_ = std::make_unique<CrashReport>(folders_.data, std::move(commandLine));
  if (crash_ && crash_->safeMode()) options_.safeMode = true;
}

void Program::openLog() {
  Log& log = world_->log();
  log.setThreshold(logLevelNamed(options_.logLevel).value_or(LogLevel::Info));
  log.addSink(stderrSink());
  std::error_code ec;
  fs::path file = options_.logFile;
  if (file.empty() && folders_.state.empty()) return;  // no folder can be trusted: stderr only
  if (file.empty()) {
    fs::create_directories(folders_.state, ec);
    file = folders_.state / "aloft.log";
  }
  rotateLogFiles(file);
  if (Log::Sink sink = fileSink(file.string())) {
    log.addSink(std::move(sink));
  } else {
    log.warnf("The log file {} cannot be written; the log goes to stderr only", file.string());
  }
}

void Program::openCache() {
  // The page's files last no longer than the page: nothing to keep there.
  if (kFramesFromTheBrowser) return;
  const fs::path folder = options_.cacheDir ? fs::path(*options_.cacheDir) : cacheFolder();
  if (!folder.empty() && folder.is_absolute())
    world_->installService(std::make_unique<SurfaceCache>(folder / "surfaces"));
}

void Program::openStore() {
  if (!folders_.warning.empty()) world_->log().warnf("{}", folders_.warning);
  // A replay plays on a copy of the progress it started from, never on the player's own.
  Store& store = world_->installService<Store>(
      player_ ? std::make_unique<MemoryStore>(player_->replay().start.store, ProgressKeeping::Kept)
      : folders_.keepProgress && progressCanBeKept()
          ? openProgressStore(folders_.data, world_->log())
          : std::make_unique<MemoryStore>(StoreEntries{}, ProgressKeeping::NotKept));
  // The log says why progress is not kept; the player hears it from this notice.
  ProgressNotice& notice = world_->installService(std::make_unique<ProgressNotice>());
  if (crash_) notice.announce(crash_->screenNotice());
  // The settings screen's Export and Import keep save files where the player finds downloads.
  if (!folders_.data.empty())
    world_->installService(std::make_unique<SaveFolder>(
        chooseSaveFolder(folders_.data, FolderEnvironment::current().variable)));
  for (const auto& [key, value] : options_.storeSets) {
    const StoreValue stored = storeValueFromText(value);
    if (std::holds_alternative<std::string>(stored))
      world_->log().writef("--set {}: \"{}\" is not an integer, so it is stored as a string", key,
                           value);
    store.write(key, stored);
  }
  // A muted player hears nothing from the first frame on, not the first moments of menu music.
  restorePlayerVolume(*world_);
  // Every scene load makes progress durable and refreshes the backup, off the frame path.
  world_->scenes().addLoadListener([this](const SceneEntry&) {
    world_->store().flush();
    progressFlushed();
  });
}

// Settings first: the ad backend takes its test-network values from them.
int Program::openAdsAndAnalytics() {
  Settings settings;
  const fs::path assets = world_->scenes().assets();
  if (std::string error = loadSettings(assets, folders_.config, settings, world_->log());
      !error.empty()) {
    std::fprintf(stderr, "aloft: %s\n", error.c_str());
    return 2;
  }
  const AdFill fill =
      adFillNamed(player_ ? player_->replay().start.ads : options_.ads).value_or(AdFill::Fill);
  // No front-end draws adverts yet, so the fill mode watches them in every run.
  auto network = std::make_unique<TestAdNetwork>(settings.ads.testNetwork, fill, AdViewer::NoOne);
  if (player_ && player_->replay().start.appOpenShown) network->forgoAppOpen();
  world_->installService<Ads>(std::move(network));
  world_->installService(std::make_unique<SettingsService>(std::move(settings)));
  if (player_) {
    // A replay's events were logged when it was flown.
    world_->installService<Analytics>(std::make_unique<AnalyticsRecorder>());
    return 0;
  }
  std::error_code ec;
  const fs::path eventFile = folders_.data.empty() ? fs::path() : folders_.data / "events.jsonl";
  if (!eventFile.empty()) fs::create_directories(folders_.data, ec);
  auto events = std::make_unique<EventLog>(eventFile, options_.events, world_->time());
  if (!eventFile.empty() && !events->fileOpen())
    world_->log().warnf("The event log {} cannot be written; events are not kept",
                        (folders_.data / "events.jsonl").string());
  world_->installService<Analytics>(std::move(events));
  return 0;
}

// The desktop's services when a window runs, the headless stand-in otherwise.
void Program::openDevice() {
  Device& device =
      options_.headless ? world_->device() : world_->installService<Device>(makeSystemDevice());
#ifdef NDEBUG
  device.setDevelopmentBuild(false);
#else
  device.setDevelopmentBuild(true);
#endif
  if (player_) {
    // The clock and the network as the recorded run had them.
    const ReplayStart& recorded = player_->replay().start;
    if (const std::optional<UtcTime> start = parseUtcTime(recorded.utcNow))
      device.injectClock(*start, world_->time());
    device.overrideNetwork(recorded.networkUp);
    return;
  }
  if (!options_.utcNow.empty())
    if (const std::optional<UtcTime> start = parseUtcTime(options_.utcNow))
      device.injectClock(*start, world_->time());
  if (!options_.network.empty()) device.overrideNetwork(options_.network == "up");
  if (!options_.record.empty()) {
    // A recorded run's clock and network follow the run, so its replay finds them the same.
    const UtcTime now = device.utcNow();
    recordStart_.utcNow = utcText(now);
    device.injectClock(now, world_->time());
    recordStart_.networkUp = device.networkReachable();
    device.overrideNetwork(recordStart_.networkUp);
  }
}

int Program::readReplay() {
  ReplayRead read = aloft::readReplay(options_.replay);
  if (!read.replay) {
    std::fprintf(stderr, "aloft: %s\n", read.error.c_str());
    return 2;
  }
  if (read.replay->version != ALOFT_VERSION)
    std::fprintf(stderr,
                 "aloft: %s was recorded by aloft %s; this is aloft %s, so it may play "
                 "differently\n",
                 options_.replay.c_str(), read.replay->version.c_str(), ALOFT_VERSION);
  player_ = std::make_unique<ReplayPlayer>(std::move(*read.replay));
  return 0;
}

int Program::start() {
  if (!options_.replay.empty())
    if (int status = readReplay(); status != 0) return status;
  openLog();
  if (crash_) crash_->watch(world_->log());
  world_->log().writef("Aloft {} starting{}", ALOFT_VERSION, options_.headless ? " headless" : "");
  if (crash_ && !crash_->notice().empty()) world_->log().warnf("{}", crash_->notice());
  registerAllTypes(world_->types());
  openDevice();

  SceneManager& scenes = world_->scenes();
  scenes.setAssets(options_.assets.empty() ? defaultAssetsFolder() : fs::path(options_.assets));
  if (int status = openAdsAndAnalytics(); status != 0) return status;
  auto& playerSettings = world_->installService(std::make_unique<PlayerSettingsService>(
      folders_.config / "player-settings.json", world_->log()));
  if (options_.safeMode) playerSettings.useSafeDefaults();
  if (crash_) {
    std::string why;
    crash_->setSettings(readRegularFile(playerSettings.file(), why).value_or("(the defaults)"));
  }
  if (std::string error = scenes.readBuildList(); !error.empty()) {
    std::fprintf(stderr, "aloft: %s\n", error.c_str());
    return 2;
  }
  if (scenes.buildList().empty()) {
    std::fprintf(stderr, "aloft: the build list in %s is empty\n",
                 (scenes.assets() / "scenes.json").string().c_str());
    return 2;
  }
  std::string first = player_ ? player_->replay().start.scene : options_.startScene;
  if (first.empty()) {
    const auto lowest = std::min_element(
        scenes.buildList().begin(), scenes.buildList().end(),
        [](const SceneEntry& a, const SceneEntry& b) { return a.index < b.index; });
    first = lowest->name;
  }
  if (!scenes.find(first)) {
    std::string names;
    for (const SceneEntry& s : scenes.buildList())
      names += (names.empty() ? "\"" : ", \"") + s.name + "\"";
    std::fprintf(stderr, "aloft: there is no scene \"%s\"; the build list has %s\n", first.c_str(),
                 names.c_str());
    return 2;
  }
  openStore();
  openCache();
  if (player_) {
    const ReplayStart& recorded = player_->replay().start;
    world_->random().seed(recorded.seed);
    world_->time().startAt(recorded.gameClock, recorded.realClock);
    world_->time().setTimeScale(recorded.timeScale);
  }
  recordStart_.store = world_->store().entries();
  // A replay plays the level it recorded, never an edited one.
  if (options_.liveReload.value_or(!options_.headless && !kFramesFromTheBrowser) && !player_)
    levelReload_ = std::make_unique<LevelReload>(*world_);
  if (player_) SelectedLesson::of(*world_).number = player_->replay().start.lesson;
  if (std::string error = scenes.loadNow(first); !error.empty()) {
    std::fprintf(stderr, "aloft: %s\n", error.c_str());
    return 2;
  }
  if (options_.autopilot || options_.benchmark) autopilot_ = std::make_unique<Autopilot>(*world_);
  for (const std::string& path : options_.clicks)
    clicks_.push(path);
  if (int status = openFrontend(); status != 0) return status;
  catchStopSignals();  // after the window library, whose own handlers these replace
  if (crash_) crash_->arm();
  if (player_) {
    world_->ads().setViewer(player_->replay().start.personWatchesAdverts ? AdViewer::Person
                                                                         : AdViewer::NoOne);
    if (auto* window = dynamic_cast<GameWindow*>(frontend_.get())) window->setWatching(true);
    replayStartScale_ = world_->time().timeScale();
    watchControls_ = ReplayControls(ReplayTimeline(player_->replay()));
  }
  if (!options_.record.empty()) startRecording();
  // A run of --record has the world's acts to itself; one that keeps no progress keeps no runs.
  if (!player_ && options_.record.empty() && folders_.keepProgress && !folders_.data.empty())
    keptRuns_ = std::make_unique<KeptRuns>(folders_.data / "runs");
  if (keptRuns_) keptRuns_->afterFrame(*world_, steps_);  // the first scene is loaded now
  if (keptRuns_) {
    RunWatching& watching = world_->service<RunWatching>();
    watching.keptOf = [this](const std::string& scene, int level) {
      return keptRunsOf(scene, level);
    };
    watching.runsOf = [this](const std::string& scene, int level) {
      if (!scene.empty()) return keptRuns_->runs(scene, level);
      return keptRuns_->runs(keptRuns_->levelScene(), keptRuns_->levelIndex());
    };
  }
  if (crash_) {
    crash_->carryReplayOf(keptRuns_ ? keptRuns_->recorder().writer() : recorder_.writer());
    if (player_) crash_->notePlayedReplay(options_.replay);
  }
  return 0;
}

void Program::startRecording() {
  ReplayStart& start = recordStart_;
  start.scene = world_->scenes().currentName();
  start.seed = Random::kDefaultSeed;
  start.ads = options_.ads;
  start.personWatchesAdverts = dynamic_cast<GameWindow*>(frontend_.get()) != nullptr;
  start.hashEvery = options_.stateHashEvery > 0 ? options_.stateHashEvery : 60;
  start.autopilot = options_.autopilot;
  start.lesson = SelectedLesson::of(*world_).number;
  if (std::string error = recorder_.begin(*world_, options_.record, start, ALOFT_VERSION);
      !error.empty())
    world_->log().warnf("The run is not recorded: {}", error);
}

int Program::openFrontend() {
  if (!frontend_) {
    if (options_.headless) {
      frontend_ = std::make_unique<NullFrontend>(options_.fixedDt);
    } else {
      auto window = std::make_unique<GameWindow>(options_, folders_);
      window->setMeasuring(options_.benchmark);
      frontend_ = std::move(window);
    }
  }
  if (std::string error = frontend_->open(*world_); !error.empty()) {
    std::fprintf(stderr,
                 "aloft: cannot open the game window: %s. Run with --headless to play without "
                 "a window.\n",
                 error.c_str());
    return 2;
  }
  renderSettings(*world_).setFramesDrawn(frontend_->drawsFrames());
  return 0;
}

bool Program::timeIsUp() const {
  return options_.seconds && runSeconds_ + 1e-9 >= *options_.seconds;
}

bool Program::replayWatched() const {
  return player_ && (watching_ || frontend_->viewPixels());
}

// The sound mix, the flight assist, the steering, vibration, the UI scale and the graphics quality
// follow the player's settings as soon as they change.
void Program::applyPlayerSettings() {
  const auto* service = world_->findService<PlayerSettingsService>();
  if (!service || service->version() == appliedSettings_) return;
  appliedSettings_ = service->version();
  const PlayerSettings& s = service->settings();
  world_->audio().setMix(s.musicVolume, s.effectsVolume);
  assist_->choice = {s.assistLevelling, s.assistThrottle};
  world_->service<TiltControl>().choose(s.tiltSteering);
  world_->device().setHapticsEnabled(s.haptics);
  world_->service<UiScaling>().playerScale = s.uiScale;
  renderSettings(*world_).setQuality(s.graphicsQuality);
  if (keptRuns_) keptRuns_->showGhosts(*world_, s.ghosts);
}

void Program::beforeFrame() {
  applyPlayerSettings();
  if (crash_) crash_->noteInput(*world_);
  clicks_.poll(*world_);
  if (autopilot_) {
    autopilot_->beforeFrame();
  } else {
    assist_->beforeFrame();
  }
}

bool Program::step() {
  if (player_ && player_->finished()) {
    if (!watching_) return false;
    stopWatching();
  }
  const auto frameStart = Clock::now();
  FrameCosts costs;
  const std::optional<double> seconds = frontend_->beginFrame(*world_);
  if (!seconds) return false;
  const double realTimeBefore = world_->time().realTime();
  const bool watched = replayWatched();
  // A watched replay plays as many recorded frames as its speed has banked (none while paused).
  const int frames = watched ? followReplayControls() : 1;
  for (int played = 0; played < frames; ++played) {
    if (player_ && player_->finished()) break;
    runOneFrame(*seconds);
  }
  // A watched replay's time is the window's: a paused one still comes to its --seconds.
  runSeconds_ += watched ? *seconds : world_->time().realTime() - realTimeBefore;
  if (replayWatched()) watchControls_.playedTo(player_->frame());
  if (levelReload_ && !watching_) followLevelFiles();
  costs.simulationMs = millisecondsSince(frameStart);
  if (const std::optional<glm::vec2> view = frontend_->viewPixels()) {
    if (replayWatched()) watchScreen_.update(*world_, *view, watchControls_);
    const auto sceneStart = Clock::now();
    snapshots_.buildScene(*world_, snapshot_);
    if (replayWatched() && watchControls_.freeCamera()) {
      // An intro's camera follows nothing; the free one still circles the aircraft.
      if (!snapshot_.followed)
        if (const SceneObject* followed = followedInScene(*world_))
          snapshot_.followed = snapshots_.drawnPosition(*followed);
      watchCamera_.apply(snapshot_);
    }
    costs.renderMs = millisecondsSince(sceneStart);
    frontend_->drawScene(snapshot_, costs);
    const auto uiStart = Clock::now();
    snapshots_.buildUi(*world_, *view, snapshot_);
    if (replayWatched()) watchScreen_.coverScene(snapshots_.uiElements(), snapshot_);
    costs.uiMs = millisecondsSince(uiStart);
    frontend_->drawUi(snapshot_, costs);
  }
  frontend_->playSound(*world_, costs);
  costs.totalMs = millisecondsSince(frameStart);
  if (options_.benchmark) report_.add(costs);
  return !world_->quitRequested();
}

void Program::runOneFrame(double seconds) {
  double frameSeconds = seconds;
  if (player_) {
    applyPlayerSettings();
    frameSeconds = player_->beforeFrame(*world_);
  } else {
    beforeFrame();
  }
  recorder_.beforeFrame(*world_, frameSeconds);
  if (keptRuns_ && !watching_) keptRuns_->beforeFrame(*world_, frameSeconds);
  world_->runFrame(frameSeconds);
  afterFrame();
}

// The window's replay keys and pointer, and the layer's buttons; returns the recorded frames to
// play in this window frame.
int Program::followReplayControls() {
  watchScreen_.show(*world_);
  const bool wasFree = watchControls_.freeCamera();
  if (auto* window = dynamic_cast<GameWindow*>(frontend_.get())) {
    for (const ReplayKey key : window->takeReplayKeys())
      watchControls_.press(key);
    const glm::vec2 view = *frontend_->viewPixels();
    for (const ReplayPointer& pointer : window->takeReplayPointers())
      watchScreen_.pointer(*world_, view, pointer, watchControls_, watchCamera_);
  }
  for (const ReplayKey key : watchScreen_.takePresses(*world_))
    watchControls_.press(key);
  if (!wasFree && watchControls_.freeCamera()) watchCamera_.restart();
  if (watchControls_.stop()) {
    if (watching_) {
      stopWatching();
      return 1;
    }
    world_->quit();  // --replay: the window's run is over
    return 0;
  }
  if (watchControls_.takeControl()) {
    takeControl();
    return 1;
  }
  if (const std::optional<std::size_t> to = watchControls_.takeMove()) {
    moveReplayTo(*to);
    return 0;
  }
  return watchControls_.framesToPlay();
}

// The replay moves to `frames` recorded frames in, played without drawing: on from where it is,
// or from its start again when that lies behind (the game plays the same from the same start).
void Program::moveReplayTo(std::size_t frames) {
  if (frames < player_->frame()) restartReplay();
  while (player_->frame() < frames && !player_->finished())
    runOneFrame(0.0);  // the recorded frame's own length plays
  // The clips those frames started would sound all at once.
  world_->audio().endVoices();
  watchScreen_.show(*world_);  // after the scene was loaded again
}

// The world as the recording started: its progress, its random numbers, its speed, no key held,
// its first scene loaded anew.
void Program::restartReplay() {
  player_->rewind();
  const ReplayStart& start = player_->replay().start;
  world_->installService<Store>(std::make_unique<MemoryStore>(start.store, ProgressKeeping::Kept));
  world_->installService<Analytics>(std::make_unique<AnalyticsRecorder>());
  Preferences::of(*world_).Load();
  world_->random().seed(start.seed);
  world_->input().releaseAll();
  world_->time().startAt(start.gameClock, start.realClock);
  GameSpeed::of(*world_).resumeAt(replayStartScale_);
  if (!watching_) {
    // --replay started on a new world: its clock and adverts start anew too (a kept run started
    // in the player's own session, whose adverts go on as they were).
    if (const std::optional<UtcTime> clock = parseUtcTime(start.utcNow))
      world_->device().injectClock(*clock, world_->time());
    auto network = std::make_unique<TestAdNetwork>(
        settingsOf(*world_).ads.testNetwork, adFillNamed(start.ads).value_or(AdFill::Fill),
        start.personWatchesAdverts ? AdViewer::Person : AdViewer::NoOne);
    if (start.appOpenShown) network->forgoAppOpen();
    world_->installService<Ads>(std::move(network));
    world_->forgetSurvivor();  // the objects kept across loads begin again too
  }
  world_->startOnAWholeStep();
  watchFirstStep_ = steps_;
  replayDifference_.clear();
  SelectedLesson::of(*world_).number = start.lesson;
  if (std::string error = world_->scenes().loadNow(start.scene); !error.empty())
    world_->log().warnf("The replay cannot start again: {}", error);
}

// The player flies on from this very moment of the replay: a kept run's with the progress back in
// hand, --replay's on the copy it played on.
void Program::takeControl() {
  world_->log().writef("The player takes control of the watched run");
  if (watching_) {
    // The player flies on in the level, not back to the grid the run was asked from.
    world_->service<RunWatching>().returnTo.clear();
    stopWatching(false);
    return;
  }
  player_.reset();
  if (crash_) crash_->notePlayedReplay("");
  watchScreen_.hide(*world_);
  if (auto* window = dynamic_cast<GameWindow*>(frontend_.get())) window->setWatching(false);
}

std::optional<int> Program::endOfRun() const {
  if (player_ && !watching_) {
    const bool headless = !dynamic_cast<const GameWindow*>(frontend_.get());
    if (!replayDifference_.empty() && headless) return 3;
    if (player_->finished()) return replayDifference_.empty() ? 0 : 3;
  }
  if (options_.exitAtEnd || options_.benchmark) {
    const LevelEnd end = levelEnd(*world_);
    if (end == LevelEnd::Won) return 0;
    if (end == LevelEnd::Failed) return 3;
  }
  if (timeIsUp() || world_->quitRequested()) return 0;
  return std::nullopt;
}

void Program::checkReplay() {
  std::string difference = player_->afterFrame(*world_, steps_ - watchFirstStep_);
  if (difference.empty() || !replayDifference_.empty()) return;
  replayDifference_ = std::move(difference);
  if (watching_) {
    world_->log().writef("The watched run differs from its recording at {}", replayDifference_);
    return;
  }
  std::fprintf(stderr, "aloft: %s differs from its recording at %s\n", options_.replay.c_str(),
               replayDifference_.c_str());
  world_->log().warnf("The replay differs from its recording at {}", replayDifference_);
}

void Program::afterFrame() {
  steps_ += world_->stepsLastFrame();
  recorder_.afterFrame(*world_, steps_);
  if (keptRuns_ && !watching_) keptRuns_->afterFrame(*world_, steps_);
  if (player_) checkReplay();
  takeWatchRequest();
  if (options_.stateHashEvery <= 0) return;
  // The state as the frame that ran the step left it; a frame of two steps prints both.
  while (nextHashAt_ <= steps_) {
    const std::uint64_t hash = stateHash(*world_);
    stateHashes_.push_back({nextHashAt_, hash});
    OutputLines::standardOutput().write(
        fmt::format("{{\"step\": {}, \"stateHash\": \"{:016x}\"}}", nextHashAt_, hash));
    nextHashAt_ += options_.stateHashEvery;
  }
}

// The kept runs of a level, or of the level last flown for "" and -1.
RunWatching::Kept Program::keptRunsOf(const std::string& scene, int level) const {
  if (!scene.empty()) return keptRuns_->kept(scene, level);
  if (keptRuns_->levelIndex() < 0) return {};
  return keptRuns_->kept(keptRuns_->levelScene(), keptRuns_->levelIndex());
}

// A WATCH button was pressed: the level's kept run plays, when there is one.
void Program::takeWatchRequest() {
  auto* watching = world_->findService<RunWatching>();
  if (!watching || !watching->requested) return;
  const KeptRun which =
      *watching->requested == RunWatching::Which::Best ? KeptRun::Best : KeptRun::Last;
  const std::string run = std::move(watching->run);
  watching->requested.reset();
  watching->run.clear();
  const bool ofTheLastFlown = watching->scene.empty();
  const std::string scene = ofTheLastFlown && keptRuns_ ? keptRuns_->levelScene() : watching->scene;
  const int level = ofTheLastFlown && keptRuns_ ? keptRuns_->levelIndex() : watching->level;
  watching->scene.clear();
  watching->level = -1;
  if (!keptRuns_ || watching_ || level < 0) {
    watching->returnTo.clear();  // nothing played: the menu stays where it is
    return;
  }
  // A run picked from a list is looked up among the level's own, never taken as a path.
  const std::optional<fs::path> file =
      run.empty() ? keptRuns_->file(scene, level, which) : keptRuns_->fileOfRun(scene, level, run);
  if (!startWatching(file)) watching->returnTo.clear();
}

// The run plays on a copy of the progress it started from, so nothing of it reaches the
// player's own, which waits aside with the player's event log until the run ends.
bool Program::startWatching(const std::optional<fs::path>& file) {
  if (!file) {
    world_->log().writef("There is no such kept run to watch");
    return false;
  }
  ReplayRead read = aloft::readReplay(*file);
  if (!read.replay) {
    world_->log().warnf("The kept run cannot be watched: {}", read.error);
    return false;
  }
  world_->store().flush();
  watchReturnScene_ = world_->scenes().currentName();
  playerStore_ = world_->takeService<Store>();
  world_->installService<Store>(
      std::make_unique<MemoryStore>(read.replay->start.store, ProgressKeeping::Kept));
  playerAnalytics_ = world_->takeService<Analytics>();
  world_->installService<Analytics>(std::make_unique<AnalyticsRecorder>());
  Preferences::of(*world_).Load();  // the mirror follows the store now in use
  // The run starts as it was recorded: its seed, its clocks and speed, and no key or stick held
  // from before (the recording counts every input from nothing).
  const ReplayStart& recorded = read.replay->start;
  world_->random().seed(recorded.seed);
  world_->input().releaseAll();
  world_->startOnAWholeStep();
  Time& time = world_->time();
  watchClocks_ = {time.time(), time.realTime(), recorded.gameClock, recorded.realClock};
  time.startAt(recorded.gameClock, recorded.realClock);
  time.setTimeScale(recorded.timeScale);
  replayStartScale_ = recorded.timeScale;
  player_ = std::make_unique<ReplayPlayer>(std::move(*read.replay));
  watching_ = true;
  watchFirstStep_ = steps_;
  replayDifference_.clear();
  if (auto* window = dynamic_cast<GameWindow*>(frontend_.get())) window->setWatching(true);
  world_->log().writef("Watching the kept run {}", file->string());
  if (crash_) crash_->notePlayedReplay(file->string());
  watchControls_ = ReplayControls(ReplayTimeline(player_->replay()));
  watchCamera_ = {};
  watchLesson_ = std::exchange(SelectedLesson::of(*world_).number, player_->replay().start.lesson);
  if (std::string error = world_->scenes().loadNow(player_->replay().start.scene); !error.empty()) {
    world_->log().warnf("The kept run cannot be watched: {}", error);
    stopWatching();
    return true;
  }
  return true;
}

// Back to the player's own progress, and to the level the run was watched from (not when the
// game ends).
void Program::stopWatching(bool backToTheLevel) {
  player_.reset();
  watching_ = false;
  watchScreen_.hide(*world_);
  // The player's clocks go on from where they were, by the time the watching took.
  Time& time = world_->time();
  time.startAt(watchClocks_.game + std::max(0.0, time.time() - watchClocks_.recordedGame),
               watchClocks_.real + std::max(0.0, time.realTime() - watchClocks_.recordedReal));
  world_->installService<Store>(std::move(playerStore_));
  world_->installService<Analytics>(std::move(playerAnalytics_));
  Preferences::of(*world_).Load();  // the mirror follows the store now in use
  if (auto* window = dynamic_cast<GameWindow*>(frontend_.get())) window->setWatching(false);
  if (crash_) crash_->notePlayedReplay("");
  world_->log().writef("The watched run is over");
  if (!backToTheLevel) return;
  SelectedLesson::of(*world_).number = watchLesson_;
  if (std::string error = world_->scenes().loadNow(watchReturnScene_); !error.empty())
    world_->log().warnf("{}", error);
}

// The level's files are looked at now and then; a run whose level changed under it cannot be
// replayed, so it is neither kept nor recorded on.
void Program::followLevelFiles() {
  const LevelReload::Outcome outcome = levelReload_->afterFrame();
  if (outcome != LevelReload::Outcome::Kept && outcome != LevelReload::Outcome::Restarted) return;
  if (recorder_.recording()) {
    recorder_.finish(*world_);
    world_->log().warnf(
        "The recording {} ends here: the level was reloaded from changed files, which a replay "
        "cannot repeat",
        options_.record);
  }
  // A restarted level is a new run from the new files, kept as any other.
  if (keptRuns_ && outcome == LevelReload::Outcome::Kept) keptRuns_->abandon(*world_);
}

void Program::saveAndSay() {
  Store& store = world_->store();
  store.flush();
  if (auto* sqlite = dynamic_cast<SqliteStore*>(&store)) sqlite->waitForWriter();
  const char* kept = store.keeping() == ProgressKeeping::Kept ? "progress is saved"
                                                              : "progress could not be saved";
  if (const int signal = stopSignal(); signal != 0)
    world_->log().writef("Quitting on {}; {}", stopSignalName(signal), kept);
  else
    world_->log().writef("Quitting: the window was closed; {}", kept);
}

std::optional<int> Program::frame() {
  if (stopSignal() != 0 || !step()) {
    // The window's close button, or a stop signal.
    if (!world_->quitRequested()) saveAndSay();
    return 0;
  }
  if (const std::optional<int> end = endOfRun()) return end;
  frontend_->show();
  // From the program's start to its first frame on the screen (--benchmark reports it).
  if (report_.startupMs() < 0.0) report_.setStartupMs(millisecondsSince(created_));
  return std::nullopt;
}

int Program::run() {
  std::optional<int> status;
  while (!status)
    status = frame();
  return finishRun(*status);
}

void Program::pageHidden() {
  frontend_->hidden(*world_);
  world_->store().flush();
  progressFlushed();
}

void Program::pageShown() {
  frontend_->shown(*world_);
}

int Program::finishRun(int status) {
  if (crash_) crash_->endedInOrder();
  recorder_.finish(*world_);
  if (watching_) stopWatching(false);
  if (keptRuns_) keptRuns_->abandon(*world_);
  if (player_ && status == 0 && replayDifference_.empty())
    std::fprintf(stderr, "aloft: %s played the same: %zu checks over %lld physics steps\n",
                 options_.replay.c_str(), player_->checksPassed(), steps_);
  if (int finished = frontend_->finish(*world_); finished != 0) return finished;
  if (options_.benchmark) {
    const LevelEnd end = levelEnd(*world_);
    const char* outcome = end == LevelEnd::Won      ? "won"
                          : end == LevelEnd::Failed ? "failed"
                                                    : "unfinished";
    OutputLines::standardOutput().write(report_.jsonLine(world_->scenes().currentName(), outcome));
  }
  if (!clicks_.empty())
    world_->log().writef("{} click(s) never found a ready button; the first was {}", clicks_.size(),
                         options_.clicks[options_.clicks.size() - clicks_.size()]);
  world_->log().debugf("The run ends after {:.2f} s of real time", world_->time().realTime());
  OutputLines& out = OutputLines::standardOutput();
  if (options_.dumpStore) out.write(storeAsJsonLine(world_->store()));
  if (options_.dumpUi) out.write(uiAsJsonLine(*world_));
  // What was asked for on standard output and did not get there is an error, not a success.
  const bool printed = options_.dumpStore || options_.dumpUi || options_.events ||
                       options_.stateHashEvery > 0 || options_.benchmark;
  if (std::string problem = finishStandardOutput(); printed && !problem.empty()) {
    std::fprintf(stderr, "aloft: standard output could not be written (%s)\n", problem.c_str());
    return status == 0 ? 1 : status;
  }
  return status;
}

int Program::moveSave() {
  openLog();
  Store& store = world_->installService<Store>(
      folders_.keepProgress
          ? openProgressStore(folders_.data, world_->log())
          : std::make_unique<MemoryStore>(StoreEntries{}, ProgressKeeping::NotKept));
  const bool exporting = !options_.exportSave.empty();
  const fs::path file = exporting ? options_.exportSave : options_.importSave;
  // Importing into a store that keeps nothing would be lost at once: refused before any change.
  if (!exporting && store.keeping() != ProgressKeeping::Kept) {
    std::fprintf(stderr,
                 "aloft: %s was not imported: the saved progress in %s cannot be changed "
                 "now (see the log above)\n",
                 file.string().c_str(), folders_.data.string().c_str());
    return 1;
  }
  const std::string error = exporting ? exportSave(store, file) : importSave(store, file);
  if (!error.empty()) {
    std::fprintf(stderr, "aloft: %s\n", error.c_str());
    return 1;
  }
  if (auto* sqlite = dynamic_cast<SqliteStore*>(&store)) sqlite->waitForWriter();
  world_->log().writef("The progress was {} {} ({} keys)",
                       exporting ? "exported to" : "imported from", file.string(),
                       store.entries().size());
  return 0;
}

void Program::closeForExit() {
  frontend_.reset();
  world_->store().flush();
  // The store's own close waits for its writer and leaves its files in order.
  world_->installService<Store>(std::make_unique<MemoryStore>());
  finishStandardOutput();  // what a run that failed to start queued, too
  std::fflush(nullptr);
}

namespace {

// `looping` says whether the browser now runs the frames (and so ends the run itself).
int startAndRun(int argc, const char* const* argv, bool& looping) {
  ParsedOptions parsed = parseOptions(argc, argv);
  if (parsed.exitCode) return *parsed.exitCode;
  auto program = std::make_unique<Program>(std::move(parsed.options));
  std::string commandLine;
  for (int i = 0; i < argc; ++i)
    commandLine += (i ? " " : "") + std::string(argv[i]);
  if (!program->options().exportSave.empty() || !program->options().importSave.empty())
    return program->moveSave();
  if (const std::optional<std::string>& level = program->options().checkLevel) {
    const std::string& assets = program->options().assets;
    return checkLevelFiles(assets.empty() ? defaultAssetsFolder() : fs::path(assets), *level);
  }
  program->reportCrashes(std::move(commandLine));
  const int started = program->start();
  if (started == 0 && kFramesFromTheBrowser) {
    runFramesFromTheBrowser(std::move(program));
    looping = true;
    return 0;
  }
  const int status = started != 0 ? started : program->run();
  // Saved and closed, the rest of the world is only memory: taking it apart object by object
  // would cost more than the whole of a short run's frames.
  program->closeForExit();
  runEnded(status);
  std::_Exit(status);
}

}  // namespace

int runProgram(int argc, const char* const* argv) {
  protectStandardStreams();
  bool looping = false;
  const int status = startAndRun(argc, argv, looping);
  if (!looping) runEnded(status);
  return status;
}

}  // namespace aloft
