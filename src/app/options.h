#pragma once
// The command line. parseOptions prints help, version or the error itself and then says the
// program should end with `exitCode`.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace aloft {

// The shortest headless frame: below it a run's time would hardly advance.
inline constexpr double kMinFixedDt = 1e-4;

struct Options {
  bool headless = false;                // no window, no sound, fixed frame time
  double fixedDt = 1.0 / 60.0;          // seconds of real time per headless frame
  std::optional<double> seconds;        // stop after this much real time
  std::string startScene;               // empty: the first scene of the build list
  std::string assets;                   // empty: the assets beside the program
  std::string dataDir;                  // empty: the XDG folders
  std::optional<std::string> cacheDir;  // "": no cache; none: the machine's cache folder
  std::vector<std::string> clicks;      // UI paths to click in turn
  std::string logFile;                  // empty: aloft.log in the state folder
  std::string logLevel = "info";        // lowest level written: debug, info, warning, error
  bool autopilot = false;               // a bot plays the level through the same inputs
  bool events = false;                  // analytics events on stdout too, one JSON line each
  std::string ads = "fill";             // test ad network when no one watches: fill, nofill, close
  std::vector<std::pair<std::string, std::string>> storeSets;  // --set KEY=VALUE, in order
  int stateHashEvery = 0;  // --state-hash N: print a hash of the bodies and the store every N steps
  bool dumpStore = false;  // print every store key as one JSON line at the end
  bool dumpUi = false;     // print every active text and ready button as one JSON line at the end
  bool fullscreen = false;  // start in full screen (F11 or Alt+Enter toggles)
  bool windowed = false;    // start in a window even where full screen is the default
  int width = 1280;         // window size in screen points
  int height = 720;
  std::optional<double>
      renderScale;         // 0.5..1 of the window's pixels for the scene; none: the setting
  std::string screenshot;  // save the last frame to this PNG file and exit
  std::string utcNow;      // empty: the system clock; else the UTC time the clock starts at
  std::string network;     // empty: the system's network state; "up" or "down" forces it
  bool exitAtEnd = false;  // exit at the level's win panel (status 0) or fail panel (status 3)
  bool benchmark = false;  // autopilot to the level's end, then one JSON line of frame costs
  std::string exportSave;  // write the progress to this file and exit
  std::string importSave;  // replace the progress with this file's and exit
  bool safeMode = false;   // not an option: the start after two crashes (no game pads)
  std::string record;      // write the run's inputs, start and checks to this replay file
  std::string replay;      // play this replay file back and check it plays the same
  std::optional<std::string> checkLevel;  // check this level file ("": the build list) and exit
  std::optional<bool> liveReload;  // not an option: none reloads edited levels in a desktop window
};

struct ParsedOptions {
  Options options;
  std::optional<int> exitCode;  // set when the program should end at once
};

ParsedOptions parseOptions(int argc, const char* const* argv);

}  // namespace aloft
