#pragma once
// The game in a window: SDL2 window with an OpenGL 3.3 core context, the frame loop with real
// frame times, drawing, sound and devices. F11 or Alt+Enter toggles full screen (the key never
// reaches the game), F12 shows the frame statistics, Print saves a PNG into the data folder.
// When the window loses focus or is minimised a running level pauses through its own pause
// button and the sound stops until the window is back.

#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/device_input.h"
#include "app/gl_renderer.h"
#include "app/sound_device.h"
#include "app/ui_drawer.h"

namespace aloft {

class Program;

class GameWindow {
 public:
  explicit GameWindow(Program& program);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Opens the window, GL, UI and sound. Returns "" or why no window could be had.
  std::string open();
  // One frame of `seconds` real time: events, simulation, drawing, sound. Returns false once
  // the window was closed or the game quit.
  bool frame(double seconds);
  // Runs frames until the game ends or --seconds have passed; then the --screenshot if asked.
  int run();
  // The last drawn frame as a PNG. Returns "" or what went wrong.
  std::string screenshot(const std::string& path);

  glm::ivec2 drawableSize() const;
  SDL_Window* window() const { return window_; }
  const FrameStats& stats() const { return stats_; }

 private:
  void handleEvents(bool& open);
  void toggleFullscreen();
  void lostFocus();
  void applyPlayerSettings();
  void draw();

  Program& program_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool sdlStarted_ = false;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<UiDrawer> ui_;
  std::unique_ptr<SoundDevice> sound_;
  std::unique_ptr<DeviceInput> input_;
  Adverts adverts_;
  FrameStats stats_;
  bool showStats_ = false;
  bool saveShot_ = false;
  bool focused_ = true;
  double lastSeconds_ = 0.0;
  int appliedSettings_ = -1;  // the player settings' version last applied
};

// The program's frame loop when it has a window. Exit status 2 when no window can be opened.
int runWindow(Program& program);

}  // namespace aloft
