/*
 * Turns the command line into an Options value, or into an exit code when the program should end
 * at once. The check functions return an empty string for good text and otherwise the error to
 * print; the library runs them on an option's text before the value reaches its field.
 * parseOptions binds the options to the fields of one Options, parses, and then tests what
 * --replay was combined with. An option that is absent leaves its field at the default from the
 * header.
 */
#include "app/options.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>
#include <variant>

#include "app/folders.h"
#include "platform/device/device.h"
#include "platform/store/store.h"

namespace aloft {

namespace {

// A number as people write one: an optional sign, decimal digits with an optional point and an
// optional exponent. Not "nan", "inf" or a hexadecimal float, which the library's own reading
// accepts and its range checks let through.
bool isDecimalNumber(std::string_view text) {
  // One index moves through the text from left to right, and the text passes only if it ends
  // exactly at the end. So "0x10" fails: the 0 is read as a digit and the index stops at the x.
  // Spaces around a number fail in the same way.
  std::size_t i = 0;
  auto digits = [&] {
    // Returns how many digits were passed, so that the caller can tell an empty run from a real
    // one.
    const std::size_t from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
      ++i;
    return i - from;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // Digits before and after the point count together: "5." and ".5" pass, "." alone does not.
  std::size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // An exponent needs a digit of its own, so "1e" and "1e+" are refused.
    if (digits() == 0) return false;
  }
  return i == text.size();
}

// A finite decimal number from `minimum` to `maximum` (a frame time of 1e-300 s would never
// reach the end of a run).
CLI::Validator numberWithin(double minimum, double maximum) {
  // The largest double stands for "no upper limit"; it only changes the wording of the error and
  // the help, as the comparison below holds for both cases.
  const bool bounded = maximum < std::numeric_limits<double>::max();
  const std::string range = bounded ? fmt::format(" from {} to {},", minimum, maximum)
                                    : fmt::format(", {} or more,", minimum);
  return CLI::Validator(
      [minimum, maximum, range](const std::string& text) {
        double value = 0;
        // The order matters: value is compared only after the text was converted. Text such as
        // 1e999 has the form of a decimal number but does not fit a double, so the conversion and
        // finite tests are still needed after the first one.
        if (!isDecimalNumber(text) || !CLI::detail::lexical_cast(text, value) ||
            !std::isfinite(value) || value < minimum || value > maximum)
          return fmt::format("expected a finite number{} not \"{}\"", range, text);
        return std::string();
      },
      bounded ? fmt::format("NUMBER {}..{}", minimum, maximum)
              : fmt::format("NUMBER >= {}", minimum));
}

CLI::Validator atLeast(double minimum) {
  return numberWithin(minimum, std::numeric_limits<double>::max());
}

// KEY=VALUE with a key, and a value that, written as an integer, fits the store's 32 bits.
std::string checkStoreSetting(const std::string& s) {
  // The first '=' splits the text, so "a=b=c" has the key "a" and the value "b=c". An empty value
  // is allowed, an empty key is not.
  const std::size_t eq = s.find('=');
  if (eq == std::string::npos || eq == 0) return "expected KEY=VALUE, got \"" + s + "\"";
  const std::string_view value = std::string_view(s).substr(eq + 1);
  const std::string_view digits = value.substr(value.starts_with('-') ? 1 : 0);
  // Only an optional minus and digits count as an integer. "-7" does; "-", "+7" and "1.5" do not,
  // and pass as strings.
  const bool integerText =
      !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
  // Text that looks like an integer but does not come back as one, such as 2147483648, is refused
  // here instead of being kept as a string without notice.
  if (integerText && !std::holds_alternative<std::int32_t>(storeValueFromText(value)))
    return fmt::format(
        "{} is outside the integers the progress store keeps (-2147483648 to 2147483647)", value);
  return {};
}

// Where --data-dir points: "~" and "~/..." are the home folder; the result must be absolute.
std::string checkDataDir(const std::string& text) {
  if (text.empty()) return "expected a folder, got an empty value";
  // The expansion is only tested here; the option keeps the text as it was typed, "~" included.
  if (!expandDataDir(text)) return "expected an absolute folder, got \"" + text + "\"";
  return {};
}

}  // namespace

ParsedOptions parseOptions(int argc, const char* const* argv) {
  ParsedOptions parsed;
  // The app below holds references into this object until parsing ends, so it must stay in place
  // until then.
  Options& o = parsed.options;
  CLI::App app{"Aloft, an arcade flight game", "aloft"};
  app.set_version_flag("--version", std::string("aloft ") + ALOFT_VERSION);
  app.add_flag("--headless", o.headless, "Run without window or sound, as fast as possible");
  // The lower limit bounds the number of frames: at 0.0001 s a frame, a headless run of one second
  // takes about 10000.
  app.add_option("--fixed-dt", o.fixedDt, "Seconds of real time per headless frame")
      ->check(atLeast(kMinFixedDt));
  app.add_option("--seconds", o.seconds, "Stop after this many seconds of real time")
      ->check(atLeast(0.0));
  app.add_option("--start-scene", o.startScene, "Start in this scene of the build list");
  app.add_option("--assets", o.assets, "Folder of scenes, prefabs and settings")
      ->check(CLI::ExistingDirectory);
  app.add_option("--data-dir", o.dataDir,
                 "Folder for saved progress, event log, settings and log file (absolute)")
      ->check(checkDataDir, "DIR");
  app.add_option("--cache-dir", o.cacheDir,
                 "Folder for what the game can make again, such as the ground's collision "
                 "surfaces (\"\": keep none)");
  // The values of every --click are kept, in the order given, instead of the last one replacing
  // the others.
  app.add_option("--click", o.clicks,
                 "Click the UI object at this path once it is ready (repeatable, in order)")
      ->take_all();
  app.add_option("--log-file", o.logFile, "Write the diagnostic log to this file");
  // The names are compared with their case, so "Info" is refused.
  app.add_option("--log-level", o.logLevel, "Lowest level of log line written")
      ->check(CLI::IsMember({"debug", "info", "warning", "error"}));
  app.add_flag("--autopilot", o.autopilot,
               "Let a bot play: it closes panels, starts the engine and flies the course");
  app.add_flag("--events", o.events, "Write every analytics event to stdout as a JSON line");
  app.add_option("--ads", o.ads,
                 "Test adverts when no one watches: fill (all load and are watched), nofill (no "
                 "load succeeds), close (rewarded adverts are closed before the reward)")
      ->check(CLI::IsMember({"fill", "nofill", "close"}));
  app.add_option_function<std::vector<std::string>>(
         "--set",
         [&o](const std::vector<std::string>& settings) {
           for (const std::string& s : settings) {
             // checkStoreSetting has already passed each text, so there is an '=' with a key
             // before it and eq + 1 is at most the text's length. Settings are appended in order,
             // and a key given twice is kept twice.
             const std::size_t eq = s.find('=');
             o.storeSets.emplace_back(s.substr(0, eq), s.substr(eq + 1));
           }
         },
         "Write KEY=VALUE to the progress store before the first scene (repeatable); an integer "
         "when VALUE is a 32-bit integer, a string otherwise")
      ->check(checkStoreSetting, "KEY=VALUE");
  // Zero cannot be given: it is the field's default, for a run without the option.
  app.add_option("--state-hash", o.stateHashEvery,
                 "Every N physics steps, print a hash of every body's pose and velocity and of the "
                 "progress store as one JSON line (headless)")
      ->check(CLI::Range(1, 1000000000));
  app.add_flag("--dump-store", o.dumpStore,
               "When the program ends, print every progress key and value as one line of JSON");
  app.add_flag("--dump-ui", o.dumpUi,
               "When the program ends, print every active text and every button that can be "
               "pressed as one line of JSON");
  app.add_flag("--fullscreen", o.fullscreen, "Start in full screen");
  app.add_flag("--windowed", o.windowed, "Start in a window");
  app.add_option("--width", o.width, "Window width in screen points")->check(CLI::Range(64, 16384));
  app.add_option("--height", o.height, "Window height in screen points")
      ->check(CLI::Range(64, 16384));
  app.add_option("--render-scale", o.renderScale,
                 "Draw the 3D scene at this share of the window's pixels, 0.5 to 1 (the UI stays "
                 "sharp); for this run, over the player's setting")
      ->check(numberWithin(0.5, 1.0));
  app.add_option("--screenshot", o.screenshot,
                 "Save the last frame as a PNG file and exit (with --seconds, after that time)");
  // As with --data-dir, the check only proves that the text can be parsed; the field keeps the
  // text.
  app.add_option("--utc-now", o.utcNow,
                 "Start the UTC clock at this time (2026-12-24T23:59:58Z); it then runs on with "
                 "real time")
      ->check(
          [](const std::string& s) {
            return parseUtcTime(s)
                       ? std::string()
                       : "expected a UTC time such as 2026-12-24T23:59:58Z, got \"" + s + "\"";
          },
          "UTC");
  app.add_option("--network", o.network, "Report the network as up or down, whatever it is")
      ->check(CLI::IsMember({"up", "down"}));
  app.add_flag("--exit-at-end", o.exitAtEnd,
               "Exit when the level shows its win panel (status 0) or its fail panel (status 3)");
  app.add_flag(
      "--benchmark", o.benchmark,
      "Fly the level with the autopilot to its end, then print one JSON line of frame "
      "times (p50/p95/p99/max by simulation, rendering, UI and audio), draws and triangles");
  auto* exportOption = app.add_option("--export-save", o.exportSave,
                                      "Write the saved progress to this file (one versioned, "
                                      "checksummed file) and exit");
  // The exclusion works both ways, so giving both options is an error in whichever order they
  // come.
  app.add_option("--import-save", o.importSave,
                 "Replace the saved progress with this exported file's and exit (a damaged, cut "
                 "short or newer file is refused and nothing changes)")
      ->excludes(exportOption);
  app.add_option("--record", o.record,
                 "Record the run (inputs per frame, start state, state checks) into this replay "
                 "file");
  app.add_option("--replay", o.replay,
                 "Play this replay file back (headless or in a window) and check every state it "
                 "recorded: status 0 when all match, 3 at the first difference");
  // A plain string takes the file's name, as the option may come without one. It is copied into
  // the optional field after parsing, and only if the option was given, so that "not given" stays
  // distinct from an empty name.
  std::string checkLevel;
  auto* checkOption =
      app.add_option("--check-level", checkLevel,
                     "Check a scene or prefab file (without FILE: every scene of the build list "
                     "and the prefabs they use), and fly each level it lays out with the "
                     "autopilot; print every problem as file:line:column and exit (0: none, 2: "
                     "problems)")
          ->expected(0, 1);
  try {
    // Help and version end parsing by an exception too, so the handler below is not only for
    // errors.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // exit prints the text that belongs to the exception and returns 0 for help and version. The
    // library's various error codes all become 2. The options may be only partly filled at this
    // point.
    parsed.exitCode = app.exit(e) == 0 ? 0 : 2;
    return parsed;
  }
  if (checkOption->count() > 0) o.checkLevel = checkLevel;
  // A replay brings its own start and its own inputs.
  if (!o.replay.empty() && (!o.record.empty() || o.autopilot || o.benchmark || !o.clicks.empty() ||
                            !o.storeSets.empty() || !o.startScene.empty())) {
    // The condition looks at values, not at whether an option was given: --record "" or
    // --start-scene "" counts as absent. The status is the same 2 as for an error found by the
    // parser.
    std::fprintf(stderr,
                 "aloft: --replay plays the recorded start and inputs; it cannot be combined with "
                 "--record, --autopilot, --benchmark, --click, --set or --start-scene\n");
    parsed.exitCode = 2;
  }
  return parsed;
}

}  // namespace aloft
