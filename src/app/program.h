#pragma once
// The program: sets up the world from the command line, runs the frame loop, tears down.
// Every run is the same loop through a Frontend: the window, or NullFrontend with --headless
// (tests may hand in their own, such as RecordingFrontend).

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/crash_report.h"
#include "app/folders.h"
#include "app/frame_report.h"
#include "app/frontend.h"
#include "app/kept_runs.h"
#include "app/level_reload.h"
#include "app/options.h"
#include "app/replay_camera.h"
#include "app/replay_controls.h"
#include "app/replay_player.h"
#include "app/replay_recorder.h"
#include "app/replay_screen.h"
#include "game/autopilot.h"
#include "game/flight_assist.h"
#include "menus/run_watching.h"
#include "platform/core/world.h"
#include "platform/frame/snapshot_builder.h"
#include "platform/ui/click_queue.h"

namespace aloft {

class Text;

class Program {
 public:
  explicit Program(Options options);
  ~Program();

  // Writes a crash report into the data folder when the game crashes, and says so at the next
  // start (main() turns it on; tests that run the program in their own process leave it off).
  void reportCrashes(std::string commandLine);
  // Runs the frames through `frontend` instead of the one the options choose. Before start().
  void useFrontend(std::unique_ptr<Frontend> frontend) { frontend_ = std::move(frontend); }
  // Prepares everything up to the first scene and opens the front-end. Returns 0, or the exit
  // status on a fault.
  int start();
  // Runs frames until --seconds have passed, the game quits or, with --exit-at-end or
  // --benchmark, the level ends. Returns the exit status.
  int run();
  // --export-save or --import-save: moves the progress to or from the file instead of playing.
  // Returns the exit status.
  int moveSave();
  // After the run, before the process ends: the front-end closes and the store saves everything
  // and closes in order. What is left lives in memory only, so the process may end without
  // tearing the world down.
  void closeForExit();
  // One turn of run()'s loop: a frame, then shown. The exit status once the run is over.
  std::optional<int> frame();
  // What ends a run after its last frame: the --screenshot, --benchmark, --dump-store and
  // --dump-ui output. Returns the exit status.
  int finishRun(int status);
  // The page went out of sight: the game pauses as on a lost focus and its progress is saved
  // (frames may not come again until it is back). Shown again, it stays paused.
  void pageHidden();
  void pageShown();
  // What happens between the devices' input and the frame: scripted clicks, the autopilot.
  void beforeFrame();
  // One frame through the front-end (tests drive the program through this). Returns false once
  // the front-end was closed or the game quit.
  bool step();
  // What follows a frame: the --state-hash lines.
  void afterFrame();

  struct StateHashAt {
    long long step = 0;
    std::uint64_t hash = 0;
  };
  // Every hash --state-hash printed, in order.
  const std::vector<StateHashAt>& stateHashes() const { return stateHashes_; }

  World& world() { return *world_; }
  ClickQueue& clicks() { return clicks_; }
  const Folders& folders() const { return folders_; }
  const Options& options() const { return options_; }
  FlightAssist& assist() { return *assist_; }
  Frontend& frontend() { return *frontend_; }
  const FrameReport& report() const { return report_; }
  // --replay: the recording being played, and where it first differed ("" while it matches).
  const ReplayPlayer* replayPlayer() const { return player_.get(); }
  const std::string& replayDifference() const { return replayDifference_; }
  // The levels' kept runs; none in a replay, a recording or a run that keeps no progress.
  const KeptRuns* keptRuns() const { return keptRuns_.get(); }
  // A kept run is being watched (a WATCH button); the player's own progress waits aside.
  bool watching() const { return watching_; }
  // A replay plays where it is seen (a kept run watched, or --replay in a window): its keys and
  // its layer steer it.
  bool replayWatched() const;
  // The watched replay's keys (the window presses them; tests may too), its layer and its free
  // camera.
  ReplayControls& watchControls() { return watchControls_; }
  ReplayScreen& watchScreen() { return watchScreen_; }
  ReplayCamera& watchCamera() { return watchCamera_; }
  // The time --seconds counts: the game's real time, and the window's while a replay is watched
  // (which may stand still, or run at 4x).
  double runSeconds() const { return runSeconds_; }

 private:
  void openLog();
  int openAdsAndAnalytics();
  void openStore();
  void openCache();
  void applyPlayerSettings();
  void openDevice();
  bool timeIsUp() const;
  // The game was told to stop (its window closed, a stop signal): saves and logs one line.
  void saveAndSay();
  int openFrontend();
  int readReplay();
  void startRecording();
  void checkReplay();
  void runOneFrame(double seconds);
  int followReplayControls();
  void moveReplayTo(std::size_t frames);
  void restartReplay();
  void takeControl();
  void takeWatchRequest();
  // False when the run cannot be played (there is none, or its file is damaged).
  bool startWatching(const std::optional<std::filesystem::path>& file);
  RunWatching::Kept keptRunsOf(const std::string& scene, int level) const;
  void stopWatching(bool backToTheLevel = true);
  void followLevelFiles();
  // The exit status once the run should end after this frame.
  std::optional<int> endOfRun() const;

  Options options_;
  Folders folders_;
  std::unique_ptr<World> world_;
  ClickQueue clicks_;
  std::unique_ptr<Autopilot> autopilot_;
  long long steps_ = 0;  // physics steps so far
  long long nextHashAt_ = 0;
  std::vector<StateHashAt> stateHashes_;  // --autopilot
  std::unique_ptr<FlightAssist> assist_;  // the player's own inputs, when the autopilot is off
  int appliedSettings_ = -1;              // the player settings' version last applied
  std::unique_ptr<Frontend> frontend_;    // goes before the world: it may hold on to it
  std::unique_ptr<CrashReport> crash_;
  SnapshotBuilder snapshots_;
  FrameSnapshot snapshot_;  // reused every frame
  FrameReport report_;      // --benchmark
  std::chrono::steady_clock::time_point created_;
  std::unique_ptr<ReplayPlayer> player_;  // --replay
  std::string replayDifference_;
  ReplayRecorder recorder_;  // --record
  ReplayStart recordStart_;  // what the recording starts from, gathered as the program starts
  std::unique_ptr<KeptRuns> keptRuns_;
  bool watching_ = false;
  long long watchFirstStep_ = 0;
  std::unique_ptr<Store> playerStore_;  // the player's own, while a kept run is watched
  std::unique_ptr<Analytics> playerAnalytics_;
  std::string watchReturnScene_;
  int watchLesson_ = 0;  // the player's chosen lesson, while a kept run of another is watched
  double replayStartScale_ = 1.0;  // the time scale the replay started at
  struct WatchClocks {
    double game = 0.0, real = 0.0;                  // the player's, when the watching began
    double recordedGame = 0.0, recordedReal = 0.0;  // the run's own, from which it played
  } watchClocks_;
  ReplayControls watchControls_;
  ReplayScreen watchScreen_;
  ReplayCamera watchCamera_;
  double runSeconds_ = 0.0;
  std::unique_ptr<LevelReload> levelReload_;  // a level edited while it is flown, in a window
};

// main(): parse the command line and run.
int runProgram(int argc, const char* const* argv);

// In a browser page the frames belong to the page: each is a call from it, and main() returns
// before the first. The program then lives until its run ends (browser_loop.cpp).
#ifdef __EMSCRIPTEN__
inline constexpr bool kFramesFromTheBrowser = true;
#else
inline constexpr bool kFramesFromTheBrowser = false;
#endif
void runFramesFromTheBrowser(std::unique_ptr<Program> program);
// The page's one program, from its first frame on, as the phone's side of the page sees it
// (browser_phone.cpp); null before.
void showToThePhone(Program* program);
Program* programInThePage();

}  // namespace aloft
