// The game window under a virtual X server: a screenshot that shows the scene and its panel, a
// mouse click that reaches a button, sound written through OpenAL Soft's wave backend, and the
// message when there is no display at all.

#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "app/game_window.h"
#include "app/png_writer.h"
#include "app/program.h"
#include "platform/render/particle_effect.h"
#include "support/command_run.h"

namespace aloft {
namespace {

namespace fs = std::filesystem;
using test::CommandRun;
using test::runCommand;

const std::string kFixture = std::string(ALOFT_TEST_DATA) + "/window";

// One virtual X server for the whole suite.
class VirtualDisplay {
 public:
  static VirtualDisplay& get() {
    static VirtualDisplay display;
    return display;
  }
  bool ok() const { return !name_.empty(); }
  const std::string& name() const { return name_; }
  const std::string& why() const { return why_; }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
  VirtualDisplay() {
    if (access("/usr/bin/Xvfb", X_OK) != 0) {
      why_ = "Xvfb is not installed (scripts/install-deps installs it)";
      return;
    }
    // A display number of our own, away from the usual ones.
    for (int n = 90 + getpid() % 400; n < 990 && name_.empty(); n += 7) {
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      if (fs::exists(socket) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
      const pid_t pid = fork();
      if (pid == 0) {
        const std::string display = ":" + std::to_string(n);
        execl("/usr/bin/Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x720x24", "-nolisten",
              "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
      }
      // Slow machines need a while; give it up to 15 s.
      for (int wait = 0; wait < 150; ++wait) {
        if (fs::exists(socket)) {
          pid_ = pid;
          name_ = ":" + std::to_string(n);
          return;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) break;  // it died: try another number
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    why_ = "Xvfb could not start a display";
  }
  std::string name_;
  std::string why_;
  pid_t pid_ = -1;
};

// Under the sanitizers, allocations made while this lives are not counted as leaks.
struct LeakCheckPause {
#if defined(__SANITIZE_ADDRESS__)
  LeakCheckPause() {
    __lsan_disable();
  }
  ~LeakCheckPause() {
    __lsan_enable();
  }
#endif
};

CommandRun runAloft(const std::string& environment, const std::string& arguments) {
  // Under the sanitizers, the system's GL driver and message bus leak at exit in the child; the
  // game's own memory is checked by the in-process tests.
  return runCommand("LSAN_OPTIONS=detect_leaks=0 " + environment + " " + ALOFT_PROGRAM + " " +
                    arguments);
}

fs::path scratch(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("aloft-window-" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir / name;
}

struct WindowTest : ::testing::Test {
  void SetUp() override {
    if (!VirtualDisplay::get().ok()) GTEST_SKIP() << VirtualDisplay::get().why();
  }
  std::string displayEnv() const {
    return "DISPLAY=" + VirtualDisplay::get().name() +
           " LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null";
  }
};

struct Pixel {
  int r, g, b;
};

// At full render scale, and with the scene drawn at half the pixels: the UI stays sharp.
struct Screenshot : WindowTest, ::testing::WithParamInterface<const char*> {};

TEST_P(Screenshot, ShowsTheSceneAndThePanelWhereItIs) {
  const fs::path shot = scratch("flight.png");
  const CommandRun run =
      runAloft(displayEnv(), "--assets " + kFixture + " --data-dir " + scratch("data").string() +
                                 " --seconds 0.5 --screenshot " + shot.string() + GetParam());
  ASSERT_EQ(run.status, 0) << run.output;
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  ASSERT_EQ(readPng(shot.string(), w, h, rgba), "");
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 720);
  auto at = [&](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
    return Pixel{rgba[i], rgba[i + 1], rgba[i + 2]};
  };
  // The panel (#e0542a) is at the top left, 20 units in, 360 x 200.
  for (const auto& [x, y] :
       std::vector<std::pair<int, int>>{{21, 120}, {40, 120}, {200, 110}, {360, 205}, {378, 120}}) {
    const Pixel p = at(x, y);
    EXPECT_NEAR(p.r, 0xe0, 6) << x << "," << y;
    EXPECT_NEAR(p.g, 0x54, 6) << x << "," << y;
    EXPECT_NEAR(p.b, 0x2a, 6) << x << "," << y;
  }
  // Not blank: sky above, darker ground and runway below, many distinct colours.
  const Pixel sky = at(640, 100);
  const Pixel runway = at(640, 690);
  EXPECT_GT(sky.b, sky.r) << "the sky is blue";
  EXPECT_LT(runway.r + runway.g + runway.b, sky.r + sky.g + sky.b);
  std::set<int> colours;
  for (int y = 0; y < h; y += 16)
    for (int x = 0; x < w; x += 16) {
      const Pixel p = at(x, y);
      colours.insert((p.r / 8) << 10 | (p.g / 8) << 5 | (p.b / 8));
    }
  EXPECT_GT(colours.size(), 100u);
}
INSTANTIATE_TEST_SUITE_P(RenderScale, Screenshot, ::testing::Values("", " --render-scale 0.5"));

TEST_F(WindowTest, MouseClickOnAButtonCallsItsOperation) {
  setenv("DISPLAY", VirtualDisplay::get().name().c_str(), 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  setenv("ALSOFT_DRIVERS", "null", 1);
  Options options;
  options.assets = kFixture;
  options.dataDir = scratch("click-data").string();
  options.logFile = scratch("click.log").string();
  Program program(options);
  // The GL driver keeps allocations past its unloading, which the leak checker would count.
  [[maybe_unused]] const LeakCheckPause driverAllocations;
  auto owned = std::make_unique<GameWindow>(options, program.folders());
  GameWindow& window = *owned;
  window.setFixedFrameTime(1.0 / 60.0);
  program.useFrontend(std::move(owned));
  ASSERT_EQ(program.start(), 0);
  ParticleEffect* exhaust = program.world().find("Aeroplane/Exhaust")->component<ParticleEffect>();
  exhaust->Stop();
  exhaust->Clear();
  program.step();
  ASSERT_FALSE(exhaust->isPlaying());
  program.world().log().capture(true);
  // The PLAY button: bottom-right, 40 units in, 220 x 90 → centre (1130, 635) at 1280 x 720.
  const glm::ivec2 size = window.drawableSize();
  const int x = 1130 * size.x / 1280;
  const int y = 635 * size.y / 720;
  for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.windowID = SDL_GetWindowID(window.window());
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y;
      e.button.windowID = SDL_GetWindowID(window.window());
    }
    SDL_PushEvent(&e);
    program.step();
  }
  EXPECT_TRUE(exhaust->isEmitting()) << "the click list plays the exhaust";
  EXPECT_TRUE(program.world().log().contains("Click /Canvas/PlayButton"));
}

TEST_F(WindowTest, PlayingSourceWritesSoundThroughTheWaveBackend) {
  const fs::path wave = scratch("sound.wav");
  const fs::path config = scratch("alsoft.conf");
  std::ofstream(config) << "[general]\ndrivers=wave\n[wave]\nfile=" << wave.string() << "\n";
  fs::remove(wave);
  const CommandRun run =
      runAloft("DISPLAY=" + VirtualDisplay::get().name() +
                   " LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=wave ALSOFT_CONF=" + config.string(),
               "--assets " + kFixture + " --data-dir " + scratch("data").string() + " --seconds 1");
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream in(wave, std::ios::binary);
  ASSERT_TRUE(in) << "no wave file: " << run.output;
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 44u + 4096u);
  // Past the header, the loudest sample shows whether anything was heard.
  int loudest = 0;
  for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
    const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                  (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
    loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
  }
  EXPECT_GT(loudest, 1000);
}

// Without a display the program says so and suggests --headless, even where SDL would fall back to
// an invisible window; only a video driver chosen by name is used as it is.
TEST(Window, WithoutADisplayTheProgramSaysSoAndSuggestsHeadless) {
  struct Case {
    const char* driver;
    int status;
  };
  for (const Case& c :
       {Case{"", 2}, Case{"SDL_VIDEODRIVER=x11", 2}, Case{"SDL_VIDEODRIVER=offscreen", 0}}) {
    const CommandRun run = runAloft(
        std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ALSOFT_DRIVERS=null ") +
            c.driver,
        "--assets " + kFixture + " --data-dir " + scratch("data").string() + " --seconds 0.2");
    EXPECT_EQ(run.status, c.status) << c.driver << "\n" << run.output;
    if (c.status == 2) {
      EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
    }
  }
}

// Without a sound card the sound library's page of complaints becomes one line of the log.
TEST_F(WindowTest, NoSoundDeviceIsOneLine) {
  const CommandRun run = runAloft(
      displayEnv() + " ALSOFT_DRIVERS=alsa ALSA_CONFIG_PATH=/nonexistent",
      "--assets " + kFixture + " --data-dir " + scratch("data").string() + " --seconds 0.2");
  ASSERT_EQ(run.status, 0) << run.output;
  std::istringstream lines(run.output);
  int said = 0;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_NE(line.rfind("ALSA lib", 0), 0u) << line;
    EXPECT_NE(line.rfind("AL lib", 0), 0u) << line;
    said += line.find("No sound device; the game runs silent") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(said, 1) << run.output;
}

TEST(Png, WhatIsWrittenReadsBackTheSame) {
  std::vector<std::uint8_t> pixels(3 * 2 * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<std::uint8_t>(i * 11);
  const fs::path file = scratch("tiny.png");
  ASSERT_EQ(writePng(file.string(), 3, 2, pixels), "");
  int w = 0, h = 0;
  std::vector<std::uint8_t> back;
  ASSERT_EQ(readPng(file.string(), w, h, back), "");
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(back, pixels);
  EXPECT_NE(writePng(file.string(), 3, 2, std::vector<std::uint8_t>(5)), "");
}

}  // namespace
}  // namespace aloft
