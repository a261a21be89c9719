#pragma once
// The game in a window: SDL2 window with an OpenGL 3.3 core context, real frame times, drawing,
// sound and devices. F11 or Alt+Enter toggles full screen (the key never reaches the game), F12
// shows where the frame time goes, Print saves a PNG into the data folder. When the window loses
// focus or is minimised a running level pauses through its own pause button and the sound stops
// until the window is back.

#include <SDL.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/device_input.h"
#include "app/folders.h"
#include "app/frontend.h"
#include "app/gl_renderer.h"
#include "app/options.h"
#include "app/replay_controls.h"
#include "app/replay_screen.h"
#include "app/sound_device.h"
#include "app/ui_drawer.h"
#include "platform/audio/audio_clip.h"

namespace aloft {

class GameWindow : public Frontend {
 public:
  GameWindow(const Options& options, const Folders& folders);
  ~GameWindow() override;
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Opens the window, GL, UI and sound. Returns "" or why no window could be had.
  std::string open(World& world) override;
  std::optional<double> beginFrame(World& world) override;
  std::optional<glm::vec2> viewPixels() const override { return glm::vec2(drawableSize()); }
  void drawScene(const FrameSnapshot& frame, FrameCosts& costs) override;
  void drawUi(const FrameSnapshot& frame, FrameCosts& costs) override;
  void playSound(World& world, FrameCosts& costs) override;
  // Saves the --screenshot of the last frame.
  int finish(World& world) override;
  void hidden(World& world) override { lostFocus(world); }
  void shown(World& world) override;
  void show() override;

  // Every frame stands for this much real time instead of the clock's (benchmarks, tests).
  void setFixedFrameTime(double seconds) { fixedFrameTime_ = seconds; }
  // A replay plays: the player's devices no longer reach the game (the window's own keys and
  // closing it still work).
  void setWatching(bool on) { watching_ = on; }
  // The replay keys pressed since the last call, while watching (replay_controls.h).
  std::vector<ReplayKey> takeReplayKeys() { return std::exchange(replayKeys_, {}); }
  // The mouse and finger events since the last call, while watching (replay_screen.h).
  std::vector<ReplayPointer> takeReplayPointers() { return std::exchange(replayPointers_, {}); }
  // Waits for the GPU after each part, so the costs split truly (--benchmark, the F12 overlay).
  void setMeasuring(bool on) { measuring_ = on; }
  // The last drawn frame as a PNG. Returns "" or what went wrong.
  std::string screenshot(const std::string& path);

  glm::ivec2 drawableSize() const;
  SDL_Window* window() const { return window_; }

 private:
  void handleEvents(World& world, bool& open);
  void toggleFullscreen();
  void lostFocus(World& world);
  void saveScreenshotIntoDataFolder(World& world);
  void updateStats(const FrameCosts& costs);
  void applyPlayerSettings(World& world);
  void suggestGraphicsQuality(World& world);
  void suggestRenderScale(World& world, float pixelsPerPoint);
  void startMakingClips(World& world);
  void adoptClipsOnceMade(World& world);

  Options options_;
  Folders folders_;
  std::vector<ReplayKey> replayKeys_;
  std::vector<ReplayPointer> replayPointers_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool sdlStarted_ = false;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<UiDrawer> ui_;
  std::unique_ptr<SoundDevice> sound_;
  std::unique_ptr<DeviceInput> input_;
  Adverts adverts_;  // where the adverts were drawn last, for the pointer
  FrameStats stats_;
  std::optional<double> fixedFrameTime_;
  std::chrono::steady_clock::time_point lastFrame_{};
  bool firstFrame_ = true;
  bool measuring_ = false;
  bool watching_ = false;
  bool showStats_ = false;
  bool saveShot_ = false;
  bool focused_ = true;
  bool flying_ = false;  // an aircraft is flown: the touch controls show
  double lastSeconds_ = 1.0 / 60.0;
  int appliedSettings_ = -1;  // the player settings' version last applied
  float renderScale_ = 1.0f;
  float suggestedForPixelsPerPoint_ = 0.0f;
  // Every clip, synthesised on a thread of its own from the start; handed to the audio service
  // once ready (a clip needed sooner is made when it first plays).
  std::future<std::vector<AudioClip>>
      clipsBeingMade_;  // share of the window's pixels the scene is drawn at
};

}  // namespace aloft
