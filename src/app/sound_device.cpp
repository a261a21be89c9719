/*
 * Streams the game's mixed sound to the default output device by cycling a few short buffers
 * through one OpenAL source. The constructor opens the device and queues the buffers already
 * filled, update() refills those that have been played, and the destructor takes everything down
 * again. A null context_ means no device was opened, and update() and the destructor then do
 * nothing.
 */
#include "app/sound_device.h"

#include <algorithm>
#include <cmath>

#include "app/stderr_capture.h"
#include "platform/audio/audio.h"
#include "platform/core/world.h"

namespace aloft {

SoundDevice::SoundDevice(World& world) : world_(world) {
  StderrCapture noise;
  device_ = alcOpenDevice(nullptr);
  if (device_) context_ = alcCreateContext(device_, nullptr);
  const bool opened = context_ && alcMakeContextCurrent(context_);
  const std::vector<std::string> said = noise.finish();
  if (opened && !said.empty())
    world_.log().debugf("The sound library said {} line(s) on opening the device; the last: {}",
                        said.size(), said.back());
  if (!opened) {
    // The last of the library's lines says why; the others are how it got there.
    world_.log().write(said.empty()
                           ? "No sound device; the game runs silent"
                           : "No sound device; the game runs silent (" + said.back() + ")");
    // The context may exist without having become current, so each part is released on its own;
    // nulling both makes open() return false.
    if (context_) alcDestroyContext(context_);
    if (device_) alcCloseDevice(device_);
    context_ = nullptr;
    device_ = nullptr;
    return;
  }
  alGenSources(1, &source_);
  alGenBuffers(kBuffers, buffers_.data());
  mix_.resize(kBufferFrames);
  pcm_.resize(kBufferFrames);
  world_.audio().setDeviceDriven(true);
  for (ALuint b : buffers_)
    fill(b);
  alSourceQueueBuffers(source_, kBuffers, buffers_.data());
  alSourcePlay(source_);
}

SoundDevice::~SoundDevice() {
  if (!context_) return;
  world_.audio().setDeviceDriven(false);
  alSourceStop(source_);
  // OpenAL refuses to delete a buffer still attached to a source, so the source goes first.
  alDeleteSources(1, &source_);
  alDeleteBuffers(kBuffers, buffers_.data());
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

void SoundDevice::fill(ALuint buffer) {
  std::fill(mix_.begin(), mix_.end(), 0.0f);
  world_.audio().mix(mix_, kRate);
  // Sums beyond full scale are clipped before the conversion; 0.5 becomes 16384 and -1 becomes
  // -32767.
  for (std::size_t i = 0; i < mix_.size(); ++i)
    pcm_[i] = static_cast<short>(std::lround(std::clamp(mix_[i], -1.0f, 1.0f) * 32767.0f));
  alBufferData(buffer, AL_FORMAT_MONO16, pcm_.data(),
               static_cast<ALsizei>(pcm_.size() * sizeof(short)), kRate);
}

void SoundDevice::update() {
  if (!context_) return;
  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  while (processed-- > 0) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source_, 1, &buffer);
    fill(buffer);
    alSourceQueueBuffers(source_, 1, &buffer);
  }
  // After a stall (window dragged, slow frame) the queue ran dry and the source stopped.
  ALint state = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  // Playing a source that is already playing would restart it, hence the check.
  if (state != AL_PLAYING) alSourcePlay(source_);
}

}  // namespace aloft
