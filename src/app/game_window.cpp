#include "app/game_window.h"

#include <epoxy/gl.h>
#include <fmt/chrono.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/png_writer.h"
#include "app/program.h"
#include "platform/ads/test_ad_network.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/settings/player_settings.h"

namespace aloft {

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

TestAdNetwork* testAds(World& world) {
  return dynamic_cast<TestAdNetwork*>(world.findService<Ads>());
}

}  // namespace

GameWindow::GameWindow(Program& program) : program_(program) {}

GameWindow::~GameWindow() {
  // GL objects go before their context, the context before the window.
  sound_.reset();
  input_.reset();
  ui_.reset();
  renderer_.reset();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_Quit();
}

std::string GameWindow::open() {
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
    return std::string("no display (") + SDL_GetError() + ")";
  sdlStarted_ = true;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  const Options& o = program_.options();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen && !o.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Aloft", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                             o.height, flags);
  if (!window_) return std::string("no window (") + SDL_GetError() + ")";
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) return std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
  // Adaptive vsync where the driver has it, else plain vsync.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);

  World& world = program_.world();
  renderer_ = std::make_unique<GlRenderer>();
  if (std::string e = renderer_->start(); !e.empty()) return e;
  ui_ = std::make_unique<UiDrawer>();
  if (std::string e = ui_->start(world); !e.empty()) return e;
  world.audio().prepareClips();
  sound_ = std::make_unique<SoundDevice>(world);
  input_ = std::make_unique<DeviceInput>();
  if (TestAdNetwork* ads = testAds(world)) ads->setViewer(AdViewer::Person);
  world.log().writef("Window {}x{}, OpenGL {}", drawableSize().x, drawableSize().y,
                     reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  return "";
}

glm::ivec2 GameWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

void GameWindow::toggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// The controls and the window follow the player's settings as soon as they change. At start the
// command line's --fullscreen or --windowed wins over the stored choice.
void GameWindow::applyPlayerSettings() {
  World& world = program_.world();
  const auto* service = world.findService<PlayerSettingsService>();
  if (!service || service->version() == appliedSettings_) return;
  const bool first = appliedSettings_ < 0;
  appliedSettings_ = service->version();
  const PlayerSettings& s = service->settings();
  ControlSettings& controls = input_->settings();
  controls.invertPitch = s.invertPitch;
  controls.stickSensitivity = s.stickSensitivity;
  controls.bindings = ControlBindings{};
  for (const std::string& problem : controls.bindings.readJson(s.keys))
    world.log().warnf("{}:/keys{}", service->file().string(), problem);
  const Options& o = program_.options();
  if (!first || (!o.fullscreen && !o.windowed)) {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (full != s.fullscreen) toggleFullscreen();
  }
}

void GameWindow::lostFocus() {
  if (!focused_) return;
  focused_ = false;
  World& world = program_.world();
  input_->releaseAll(world);
  // A running level pauses itself, as a phone game does when sent to the background.
  DeviceInput::pressButtonCalling(world, "PAUSE");
  world.audio().setPaused(true);
}

void GameWindow::handleEvents(bool& open) {
  World& world = program_.world();
  const glm::ivec2 drawable = drawableSize();
  int pointsW = 0, pointsH = 0;
  SDL_GetWindowSize(window_, &pointsW, &pointsH);
  const float pixelsPerPoint = pointsW > 0 ? static_cast<float>(drawable.x) / pointsW : 1.0f;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      open = false;
      continue;
    }
    if (e.type == SDL_WINDOWEVENT) {
      const auto what = e.window.event;
      if (what == SDL_WINDOWEVENT_FOCUS_LOST || what == SDL_WINDOWEVENT_MINIMIZED) lostFocus();
      if (what == SDL_WINDOWEVENT_FOCUS_GAINED || what == SDL_WINDOWEVENT_RESTORED) {
        focused_ = true;
        world.audio().setPaused(false);
      }
      continue;
    }
    if (e.type == SDL_KEYDOWN) {
      const SDL_Keycode key = e.key.keysym.sym;
      const bool altEnter =
          (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
      if (key == SDLK_F11 || altEnter) {
        if (!e.key.repeat) toggleFullscreen();
        continue;  // window keys never reach the game
      }
      if (key == SDLK_F12) {
        if (!e.key.repeat) showStats_ = !showStats_;
        continue;
      }
      if (key == SDLK_PRINTSCREEN) {
        saveShot_ = true;
        continue;
      }
    }
    input_->handle(e, world, glm::vec2(drawable), pixelsPerPoint, adverts_, testAds(world));
  }
}

void GameWindow::draw() {
  World& world = program_.world();
  const glm::ivec2 size = drawableSize();
  renderer_->render(world, size.x, size.y);
  ui_->beginFrame(glm::vec2(size), static_cast<float>(lastSeconds_));
  ui_->drawCanvases(world, glm::vec2(size));
  ui_->drawTouch(input_->touch(), glm::vec2(size));
  adverts_ = ui_->drawAdverts(testAds(world), glm::vec2(size));
  if (showStats_) ui_->drawStats(stats_);
  ui_->endFrame();
}

bool GameWindow::frame(double seconds) {
  lastSeconds_ = seconds;
  bool open = true;
  handleEvents(open);
  World& world = program_.world();

  const auto simulationStart = Clock::now();
  applyPlayerSettings();
  input_->feed(world, seconds, glm::vec2(drawableSize()));
  program_.beforeFrame();
  world.runFrame(seconds);
  const double simulationMs = millisecondsSince(simulationStart);

  const auto renderStart = Clock::now();
  draw();
  if (saveShot_) {
    saveShot_ = false;
    const std::string name =
        fmt::format("aloft-{:%Y%m%d-%H%M%S}.png", fmt::localtime(std::time(nullptr)));
    const std::filesystem::path path = program_.folders().data / name;
    std::error_code ec;
    std::filesystem::create_directories(program_.folders().data, ec);
    const std::string error = screenshot(path.string());
    world.log().write(error.empty() ? "Screenshot saved to " + path.string() : error);
  }
  const double renderMs = millisecondsSince(renderStart);

  const auto audioStart = Clock::now();
  sound_->update();
  const double audioMs = millisecondsSince(audioStart);

  // Smoothed, so the numbers can be read.
  const double blend = 0.1;
  stats_.fps += ((seconds > 0.0 ? 1.0 / seconds : 0.0) - stats_.fps) * blend;
  stats_.simulationMs += (simulationMs - stats_.simulationMs) * blend;
  stats_.renderMs += (renderMs - stats_.renderMs) * blend;
  stats_.audioMs += (audioMs - stats_.audioMs) * blend;
  stats_.triangles = renderer_->triangles();
  return open && !world.quitRequested();
}

std::string GameWindow::screenshot(const std::string& path) {
  const glm::ivec2 size = drawableSize();
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.x) * size.y * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows run bottom-up; PNG's top-down. The window has no alpha worth keeping.
  std::vector<std::uint8_t> flipped(pixels.size());
  const std::size_t row = static_cast<std::size_t>(size.x) * 4;
  for (int y = 0; y < size.y; ++y)
    std::copy_n(&pixels[static_cast<std::size_t>(size.y - 1 - y) * row], row,
                &flipped[static_cast<std::size_t>(y) * row]);
  for (std::size_t i = 3; i < flipped.size(); i += 4)
    flipped[i] = 255;
  const std::string error = writePng(path, size.x, size.y, flipped);
  return error.empty() ? "" : "The screenshot " + path + " was not saved: " + error;
}

int GameWindow::run() {
  const Options& o = program_.options();
  World& world = program_.world();
  auto last = Clock::now();
  bool open = true;
  while (open) {
    const auto now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - last).count();
    last = now;
    // The first frame and long stalls count as one display frame.
    open = frame(seconds > 0.0 && seconds < 1.0 ? seconds : 1.0 / 60.0);
    if (o.seconds && world.time().realTime() + 1e-9 >= *o.seconds) break;
    if (open) SDL_GL_SwapWindow(window_);
  }
  if (!o.screenshot.empty()) {
    if (std::string error = screenshot(o.screenshot); !error.empty()) {
      std::fprintf(stderr, "aloft: %s\n", error.c_str());
      return 1;
    }
    world.log().write("Screenshot saved to " + o.screenshot);
  }
  return 0;
}

int runWindow(Program& program) {
  GameWindow window(program);
  if (std::string error = window.open(); !error.empty()) {
    std::fprintf(stderr,
                 "aloft: cannot open the game window: %s. Run with --headless to play without "
                 "a window.\n",
                 error.c_str());
    return 2;
  }
  return window.run();
}

}  // namespace aloft
