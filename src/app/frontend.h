#pragma once
// What the program runs its frames through. Each frame: the front-end hands the devices' input to
// the world and says how much real time the frame stands for; the world runs the frame; then, if
// the front-end shows anything, the runtime fills one frame snapshot and the front-end draws and
// plays it. Three of them: NullFrontend (headless: fixed frame time, nothing shown),
// RecordingFrontend (tests: keeps every snapshot) and GameWindow (SDL, OpenGL, OpenAL).

#include <glm/glm.hpp>

#include <cstddef>
#include <optional>
#include <string>

namespace aloft {

class World;
struct FrameSnapshot;

// Where one frame's time went, in milliseconds of wall time.
struct FrameCosts {
  double totalMs = 0.0;
  double simulationMs = 0.0;  // input, scripted clicks, autopilot and the world's frame
  double renderMs = 0.0;      // the scene: snapshot, drawing, presenting
  double uiMs = 0.0;          // the user interface: layout and drawing
  double audioMs = 0.0;       // mixing and handing sound to the device
  std::size_t draws = 0;      // draw calls of the scene
  std::size_t triangles = 0;  // triangles of the scene
  std::size_t uiDraws = 0;    // draw calls of the user interface
};

class Frontend {
 public:
  virtual ~Frontend() = default;

  // Before the first frame: the window, the sound device. Returns "" or why it cannot.
  virtual std::string open(World&) { return ""; }
  // Start of a frame: the devices' input goes into the world. Returns the real seconds the frame
  // stands for, or none once the player has closed the game.
  virtual std::optional<double> beginFrame(World& world) = 0;
  // The pixels the user interface is laid out for; none when nothing is shown, and then no
  // snapshot is built at all.
  virtual std::optional<glm::vec2> viewPixels() const { return std::nullopt; }
  // False for a front-end that never draws a frame: then nothing is made only to be seen.
  virtual bool drawsFrames() const { return true; }
  // Draws the scene of the snapshot.
  virtual void drawScene(const FrameSnapshot&, FrameCosts&) {}
  // Draws the user interface and the adverts over it, and shows the frame.
  virtual void drawUi(const FrameSnapshot&, FrameCosts&) {}
  // Hands the frame's sound to the device.
  virtual void playSound(World&, FrameCosts&) {}
  // Shows the frame drawn last; the program calls it unless the run ends with this frame.
  virtual void show() {}
  // The page or app went out of sight (a phone's app switch, its screen off) and came back: as
  // when a window loses and regains the focus.
  virtual void hidden(World&) {}
  virtual void shown(World&) {}
  // After the last frame (a --screenshot is saved here). Returns the exit status.
  virtual int finish(World&) { return 0; }
};

}  // namespace aloft
