#pragma once
// Plays the mixer's output through OpenAL Soft: one streaming source fed with short buffers, so
// the sound lags the game by well under a tenth of a second. No device: one log line, and the game
// runs silent (the sources keep their play state from the frame clock).

#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <vector>

namespace aloft {

class World;

class SoundDevice {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kBufferFrames = 1024;
  static constexpr int kBuffers = 4;

  explicit SoundDevice(World& world);
  ~SoundDevice();
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;

  bool open() const { return context_ != nullptr; }
  // Refills every buffer OpenAL has finished with; call once a frame.
  void update();

 private:
  void fill(ALuint buffer);

  World& world_;
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  ALuint source_ = 0;
  std::array<ALuint, kBuffers> buffers_{};
  std::vector<float> mix_;
  std::vector<short> pcm_;
};

}  // namespace aloft
