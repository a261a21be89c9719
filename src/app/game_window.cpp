#include "app/game_window.h"

#include <fmt/chrono.h>
#include "app/gl.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

#ifdef __EMSCRIPTEN__
#include "app/browser_page.h"
#endif
#include "app/png_writer.h"
#include "app/stderr_capture.h"
#include "platform/ads/ads.h"
#include "platform/audio/audio.h"
#include "platform/core/threads.h"
#include "platform/core/world.h"
#include "platform/input/control_rebinding.h"
#include "platform/input/input.h"
#include "platform/input/input_devices.h"
#include "platform/render/render_settings.h"
#include "platform/settings/player_settings.h"
#include "platform/ui/ui_scaling.h"

namespace aloft {

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Without a display SDL falls back to a window no one can see, and the game would run unseen and
// unheard of. Such a driver serves only when the user chose it by name (SDL_VIDEODRIVER).
std::string displayMissing() {
  const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
  if (chosen && *chosen) return "";
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver != "offscreen" && driver != "dummy") return "";
  return fmt::format("no display (SDL found only its invisible \"{}\" video driver)", driver);
}

#ifdef __EMSCRIPTEN__
// Pixels per CSS pixel a page draws at, at most: all of a phone's three, so the interface's text
// is as sharp as the screen; the scene is drawn at a share of them (defaultRenderScale).
constexpr double kMaxPagePixelRatio = 3.0;
#endif

}  // namespace

// Without a render scale in the options, the maximum stands until the player's settings are first
// applied.
GameWindow::GameWindow(const Options& options, const Folders& folders)
    : options_(options),
      folders_(folders),
      renderScale_(clampedRenderScale(options.renderScale ? static_cast<float>(*options.renderScale)
                                                          : kMaxRenderScale)) {}

GameWindow::~GameWindow() {
  // GL objects go before their context, the context before the window.
  sound_.reset();
  input_.reset();
  ui_.reset();
  renderer_.reset();
  // open() can return early at several points, so each handle is tested before it is released.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_Quit();
}

std::string GameWindow::open(World& world) {
  const Clock::time_point start = Clock::now();
  // The fonts and the clips are made on threads of their own while the window and GL start.
  ui_ = std::make_unique<UiDrawer>();
  ui_->start(world, glm::vec2(options_.width, options_.height));
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  // The display libraries SDL tries in turn complain on stderr about the ones that are missing.
  StderrCapture probing;
  const bool started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) == 0;
  for (const std::string& line : probing.finish())
    world.log().debugf("While looking for a display: {}", line);
  if (!started) return std::string("no display (") + SDL_GetError() + ")";
  sdlStarted_ = true;
  if (std::string why = displayMissing(); !why.empty()) return why;
  startMakingClips(world);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlEs ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      kGlEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
#ifdef __EMSCRIPTEN__
  // The page sizes the canvas; SDL keeps its size in CSS pixels, the frames set its pixels.
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
#else
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen && !options_.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#endif
  window_ = SDL_CreateWindow("Aloft", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options_.width, options_.height, flags);
  if (!window_) return std::string("no window (") + SDL_GetError() + ")";
  context_ = SDL_GL_CreateContext(window_);
  if (!context_)
    return std::string(kGlEs ? "no WebGL2 context (" : "no OpenGL 3.3 core context (") +
           SDL_GetError() + ")";
  // Adaptive vsync where the driver has it, else plain vsync.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  const double windowMs = millisecondsSince(start);

  renderer_ = std::make_unique<GlRenderer>();
  if (std::string e = renderer_->start(); !e.empty()) return e;
  const double shadersMs = millisecondsSince(start) - windowMs;
  sound_ = std::make_unique<SoundDevice>(world);
  input_ = std::make_unique<DeviceInput>();
  if (options_.safeMode) input_->ignorePads();
#ifdef __EMSCRIPTEN__
  input_->setPadsSenseTilt(false);  // the page hands in the phone's own (web/aloft-phone.js)
  if (page::touchOnly()) input_->startWithTouch(world);
#endif
  world.ads().setViewer(AdViewer::Person);
  world.log().debugf("Window open in {:.0f} ms: display and GL context {:.0f}, shaders {:.0f}",
                     millisecondsSince(start), windowMs, shadersMs);
  world.log().writef("Window {}x{}, OpenGL {}", drawableSize().x, drawableSize().y,
                     reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  suggestGraphicsQuality(world);
  return "";
}

// Smooth edges cost little on a graphics card and a great deal on a software renderer, so the
// default quality follows what draws; the player's own choice always stands.
void GameWindow::suggestGraphicsQuality(World& world) {
  auto* service = world.findService<PlayerSettingsService>();
  if (!service) return;
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString may return null, which becomes an empty name here.
  service->suggestGraphicsQuality(defaultGraphicsQuality(name ? name : ""));
}

// A dense screen draws its scene at a share of its pixels by default (the window may move to one).
void GameWindow::suggestRenderScale(World& world, float pixelsPerPoint) {
  auto* service = world.findService<PlayerSettingsService>();
  if (!service || pixelsPerPoint == suggestedForPixelsPerPoint_) return;
  suggestedForPixelsPerPoint_ = pixelsPerPoint;
  service->suggestRenderScale(defaultRenderScale(pixelsPerPoint));
}

glm::ivec2 GameWindow::drawableSize() const {
#ifdef __EMSCRIPTEN__
  return {page::canvasWidth(), page::canvasHeight()};
#endif
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

void GameWindow::toggleFullscreen() {
  // SDL's desktop full-screen flag contains the plain full-screen bit, so this holds for either
  // mode. Asking the window avoids a separate flag that could drift from its real state.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// The controls and the window follow the player's settings as soon as they change. At start the
// command line's --fullscreen or --windowed wins over the stored choice.
void GameWindow::applyPlayerSettings(World& world) {
  const auto* service = world.findService<PlayerSettingsService>();
  // The version comparison makes this cheap to call every frame: nothing below runs until the
  // settings change.
  if (!service || service->version() == appliedSettings_) return;
  // A negative number means nothing has been applied yet, so it has to be read before the next
  // line overwrites it.
  const bool first = appliedSettings_ < 0;
  appliedSettings_ = service->version();
  const PlayerSettings& s = service->settings();
  ControlSettings& controls = input_->settings();
  controls.invertPitch = s.invertPitch;
  controls.stickSensitivity = s.stickSensitivity;
  // Reading into fresh bindings keeps keys from the previous settings from lingering. Problems are
  // logged one by one and do not stop the rest from being applied.
  controls.bindings = ControlBindings{};
  for (const std::string& problem : controls.bindings.readJson(s.keys))
    world.log().warnf("{}:/keys{}", service->file().string(), problem);
  world.service<ControlRebinding>().publish(controls.bindings.table());
  const Options& o = options_;
  // Unlike the full-screen options, a render scale from the command line wins at every change, not
  // just the first.
  renderScale_ =
      clampedRenderScale(o.renderScale ? static_cast<float>(*o.renderScale) : s.renderScale);
  if (!first || (!o.fullscreen && !o.windowed)) {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (full != s.fullscreen) toggleFullscreen();
  }
}

void GameWindow::lostFocus(World& world) {
  if (!focused_) return;
  focused_ = false;
  if (watching_) return;
  input_->releaseAll(world);
  // A running level pauses itself, as a phone game does when sent to the background; nothing
  // beneath a full-screen advert is pressed.
  if (!world.ads().fullscreenShowing()) DeviceInput::pressPause(world);
  world.audio().setPaused(true);
}

void GameWindow::shown(World& world) {
  focused_ = true;
  world.audio().setPaused(false);
}

namespace {

// The keys of a replay being watched; the player's own keys do not reach the game meanwhile.
std::optional<ReplayKey> replayKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_SPACE:
    case SDLK_p:
      return ReplayKey::Pause;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
    case SDLK_DOWN:
      return ReplayKey::Slower;
    case SDLK_EQUALS:
    case SDLK_PLUS:
    case SDLK_KP_PLUS:
    case SDLK_UP:
      return ReplayKey::Faster;
    case SDLK_LEFT:
      return ReplayKey::JumpBack;
    case SDLK_RIGHT:
      return ReplayKey::JumpOn;
    case SDLK_COMMA:
      return ReplayKey::FrameBack;
    case SDLK_PERIOD:
      return ReplayKey::FrameOn;
    case SDLK_HOME:
      return ReplayKey::ToStart;
    case SDLK_c:
      return ReplayKey::Camera;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_t:
      return ReplayKey::TakeControl;
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
      return ReplayKey::Stop;
    default:
      return std::nullopt;
  }
}

// Held down, these go on: the replay moves on by 5 s or a frame at the key's repeat.
bool repeats(ReplayKey key) {
  return key == ReplayKey::JumpBack || key == ReplayKey::JumpOn || key == ReplayKey::FrameBack ||
         key == ReplayKey::FrameOn;
}

// The mouse and fingers as the watched replay's layer takes them (window pixels).
std::optional<ReplayPointer> replayPointerOf(const SDL_Event& e, glm::vec2 window,
                                             float pixelsPerPoint) {
  using Kind = ReplayPointer::Kind;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      return ReplayPointer{e.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up,
                           ReplayPointer::kMouse,
                           glm::vec2(e.button.x, e.button.y) * pixelsPerPoint, 0.0f};
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      return ReplayPointer{Kind::Move, ReplayPointer::kMouse,
                           glm::vec2(e.motion.x, e.motion.y) * pixelsPerPoint, 0.0f};
    case SDL_MOUSEWHEEL:
      return ReplayPointer{
          Kind::Wheel, ReplayPointer::kMouse, glm::vec2(0.0f),
          e.wheel.preciseY != 0.0f ? e.wheel.preciseY : static_cast<float>(e.wheel.y)};
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return ReplayPointer{e.type == SDL_FINGERDOWN ? Kind::Down
                           : e.type == SDL_FINGERUP ? Kind::Up
                                                    : Kind::Move,
                           static_cast<std::int64_t>(e.tfinger.fingerId),
                           glm::vec2(e.tfinger.x, e.tfinger.y) * window, 0.0f};
    default:
      break;
  }
  return std::nullopt;
}

}  // namespace

void GameWindow::handleEvents(World& world, bool& open) {
#ifdef __EMSCRIPTEN__
  page::fitCanvas(kMaxPagePixelRatio);
#endif
  const glm::ivec2 drawable = drawableSize();
  int pointsW = 0, pointsH = 0;
  SDL_GetWindowSize(window_, &pointsW, &pointsH);
  const float pixelsPerPoint = pointsW > 0 ? static_cast<float>(drawable.x) / pointsW : 1.0f;
  world.service<UiScaling>().pixelsPerPoint = pixelsPerPoint;  // buttons stay finger-sized
  suggestRenderScale(world, pixelsPerPoint);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      open = false;
      continue;
    }
    if (e.type == SDL_WINDOWEVENT) {
      const auto what = e.window.event;
      if (what == SDL_WINDOWEVENT_FOCUS_LOST || what == SDL_WINDOWEVENT_MINIMIZED) lostFocus(world);
      if (what == SDL_WINDOWEVENT_FOCUS_GAINED || what == SDL_WINDOWEVENT_RESTORED) shown(world);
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
      if (watching_) {
        world.service<InputDevices>().keyOrButtonPressed();
        if (const std::optional<ReplayKey> replay = replayKeyOf(key);
            replay && (!e.key.repeat || repeats(*replay)))
          replayKeys_.push_back(*replay);
        continue;
      }
    }
    if (watching_) {
      if (e.type == SDL_FINGERDOWN) world.service<InputDevices>().touched();
      if (const std::optional<ReplayPointer> pointer =
              replayPointerOf(e, glm::vec2(drawable), pixelsPerPoint))
        replayPointers_.push_back(*pointer);
      continue;
    }
    input_->handle(e, world, glm::vec2(drawable), pixelsPerPoint, adverts_, world.ads());
  }
}

std::optional<double> GameWindow::beginFrame(World& world) {
  const Clock::time_point now = Clock::now();
  double seconds = std::chrono::duration<double>(now - lastFrame_).count();
  // The first frame and long stalls count as one display frame.
  if (firstFrame_ || seconds <= 0.0 || seconds >= 1.0) seconds = 1.0 / 60.0;
  if (fixedFrameTime_) seconds = *fixedFrameTime_;
  firstFrame_ = false;
  lastFrame_ = now;
  lastSeconds_ = seconds;
  bool open = true;
  handleEvents(world, open);
  if (!open) return std::nullopt;
  applyPlayerSettings(world);
  if (!watching_) input_->feed(world, seconds, glm::vec2(drawableSize()));
  flying_ = !DeviceInput::menusHaveTheKeys(world);
  return seconds;
}

void GameWindow::drawScene(const FrameSnapshot& frame, FrameCosts& costs) {
  const auto start = Clock::now();
  renderer_->render(frame, drawableSize(), renderScale_);
  // GL only queues its commands, so without this wait the timer would mostly measure handing them
  // over. Waiting holds up the processor, hence only when the figures are wanted.
  if (measuring_ || showStats_) glFinish();
  // The time is added to whatever the caller has already counted as rendering; the two counts
  // below are replaced.
  costs.renderMs += millisecondsSince(start);
  costs.draws = renderer_->draws();
  costs.triangles = renderer_->triangles();
}

void GameWindow::drawUi(const FrameSnapshot& frame, FrameCosts& costs) {
  const auto start = Clock::now();
  const glm::vec2 size(drawableSize());
  ui_->beginFrame(size, static_cast<float>(lastSeconds_),
                  frame.ui.empty() ? 0.0f : frame.ui.front().scale);
  ui_->drawCanvases(frame);
  if (flying_ && !watching_) ui_->drawTouch(input_->touch(), size);  // a replay is not flown
  adverts_ = ui_->drawAdverts(frame.adverts, size);
  ui_->drawNotice(frame.notice, frame.ui, size);
  if (showStats_) ui_->drawStats(stats_);
  costs.uiDraws = ui_->endFrame();
  if (measuring_ || showStats_) glFinish();
  costs.uiMs += millisecondsSince(start);
}

// Besides the sound, this finishes the frame's bookkeeping. It has to follow drawScene() and
// drawUi(), whose costs feed the statistics, and precede show(), because a requested screenshot
// reads the back buffer. The audio time is taken before both, so neither counts towards it.
void GameWindow::playSound(World& world, FrameCosts& costs) {
  const auto start = Clock::now();
  adoptClipsOnceMade(world);
  sound_->update();
  costs.audioMs += millisecondsSince(start);
  updateStats(costs);
  if (saveShot_) saveScreenshotIntoDataFolder(world);
}

void GameWindow::startMakingClips(World& world) {
  const ClipRecipes* recipes = world.audio().recipes();
  // Without threads each clip is made when it first plays.
  if (!recipes || !kHasThreads) return;
  // The recipes are plain functions of the sample rate, and the table stays as it is meanwhile.
  clipsBeingMade_ = std::async(std::launch::async, [recipes] {
    std::vector<AudioClip> clips;
    for (const auto& recipe : *recipes)
      clips.push_back(synthesiseClip(*recipes, recipe.name, Audio::kClipRate));
    return clips;
  });
}

void GameWindow::adoptClipsOnceMade(World& world) {
  // The future is invalid before any work starts and again after get(), so the clips are adopted
  // once. valid() must be asked first, as waiting on an invalid future is undefined; the zero wait
  // keeps a frame from blocking.
  if (!clipsBeingMade_.valid() ||
      clipsBeingMade_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    return;
  for (AudioClip& clip : clipsBeingMade_.get())
    world.audio().adoptClip(std::move(clip));
}

void GameWindow::updateStats(const FrameCosts& costs) {
  // Smoothed, so the numbers can be read.
  const double blend = 0.1;
  auto ease = [blend](double& shown, double now) { shown += (now - shown) * blend; };
  ease(stats_.fps, lastSeconds_ > 0.0 ? 1.0 / lastSeconds_ : 0.0);
  ease(stats_.simulationMs, costs.simulationMs);
  ease(stats_.renderMs, costs.renderMs);
  ease(stats_.uiMs, costs.uiMs);
  ease(stats_.audioMs, costs.audioMs);
  stats_.draws = costs.draws;
  stats_.triangles = costs.triangles;
  stats_.uiDraws = costs.uiDraws;
}

void GameWindow::saveScreenshotIntoDataFolder(World& world) {
  // Cleared first, so a failed save is reported once and not tried again every frame.
  saveShot_ = false;
  const std::string name =
      fmt::format("aloft-{:%Y%m%d-%H%M%S}.png", fmt::localtime(std::time(nullptr)));
  const std::filesystem::path path = folders_.data / name;
  std::error_code ec;
  std::filesystem::create_directories(folders_.data, ec);
  const std::string error = screenshot(path.string());
  world.log().write(error.empty() ? "Screenshot saved to " + path.string() : error);
}

void GameWindow::show() {
  // After the swap the back buffer's contents are undefined, so anything that reads it must come
  // earlier.
  SDL_GL_SwapWindow(window_);
}

// Returns an empty string on success, otherwise a message ready to show. The GL context must be
// current, with the finished frame still in the back buffer.
std::string GameWindow::screenshot(const std::string& path) {
  const glm::ivec2 size = drawableSize();
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.x) * size.y * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows run bottom-up; PNG's top-down. The window has no alpha worth keeping.
  std::vector<std::uint8_t> flipped(pixels.size());
  const std::size_t row = static_cast<std::size_t>(size.x) * 4;
  // With a height of 3, output row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
  for (int y = 0; y < size.y; ++y)
    std::copy_n(&pixels[static_cast<std::size_t>(size.y - 1 - y) * row], row,
                &flipped[static_cast<std::size_t>(y) * row]);
  // Alpha is the fourth byte of each pixel, at 3, 7, 11 and so on; 255 makes the picture fully
  // opaque.
  for (std::size_t i = 3; i < flipped.size(); i += 4)
    flipped[i] = 255;
  const std::string error = writePng(path, size.x, size.y, flipped);
  return error.empty() ? "" : "The screenshot " + path + " was not saved: " + error;
}

// Reads the last frame from the back buffer, so that frame must not have been swapped. A failed
// save becomes exit status 1, with the reason on stderr.
int GameWindow::finish(World& world) {
  if (options_.screenshot.empty()) return 0;
  if (std::string error = screenshot(options_.screenshot); !error.empty()) {
    std::fprintf(stderr, "aloft: %s\n", error.c_str());
    return 1;
  }
  world.log().write("Screenshot saved to " + options_.screenshot);
  return 0;
}

}  // namespace aloft
