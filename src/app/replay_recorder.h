#pragma once
// Records a run as it goes (--record, and every level flown): before each frame, the acts the
// player made since the last one and the axes and buttons that changed; after it, the time scale,
// scene and store when they change, and a check of the state every so many physics steps.

#include <filesystem>
#include <string>
#include <vector>

#include "app/replay_file.h"
#include "platform/input/input.h"

namespace aloft {

class World;

class ReplayRecorder {
 public:
  ReplayRecorder() = default;
  ~ReplayRecorder();
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // Opens `file` and starts listening to the world's acts. `start` holds everything but the
  // scene, which is the world's current one, and the world's clocks and speed, which are taken
  // from it. Returns "" or why the file cannot be written.
  std::string begin(World& world, const std::filesystem::path& file, const ReplayStart& start,
                    const std::string& version);
  bool recording() const { return writer_.isOpen(); }
  // The file being written, which a crash report copies out.
  const ReplayWriter& writer() const { return writer_; }
  // Before the world runs the frame of `seconds`.
  void beforeFrame(World& world, double seconds);
  // After it; `steps` counts every physics step since the start.
  void afterFrame(World& world, long long steps);
  // Writes the end mark; the world's acts are no longer heard.
  void finish(World& world);

 private:
  void recordInput(const Input& input);

  ReplayWriter writer_;
  std::vector<Input::Entry> input_;  // the axes and buttons as the last frame had them
  int hashEvery_ = 60;
  long long nextCheck_ = 0;
  double timeScale_ = 1.0;
  std::string scene_;
  std::uint64_t storeHash_ = 0;
  bool inFrame_ = false;  // acts the world makes in its own frame are its own, not the player's
};

}  // namespace aloft
