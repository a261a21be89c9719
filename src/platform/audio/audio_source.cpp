/*
 * Holds the play state of one sound in the scene and registers it with the audio service while it
 * is active; the service reads the cursor and moves it through advance().
 */
#include "platform/audio/audio_source.h"

#include <cmath>

#include "platform/audio/audio.h"
#include "platform/core/world.h"

namespace aloft {

void AudioSource::describe(TypeBuilder<AudioSource>& type) {
  type.field("clip", &AudioSource::clip);
  type.field("volume", &AudioSource::volume);
  type.field("pitch", &AudioSource::pitch);
  type.field("loop", &AudioSource::loop);
  type.field("playOnAwake", &AudioSource::playOnAwake);
  type.field("mute", &AudioSource::mute);
  type.operation("Play", &AudioSource::Play);
  type.operation("Stop", &AudioSource::Stop);
}

void AudioSource::activated() {
  world().audio().add(*this);
  if (playOnAwake) Play();
}

void AudioSource::deactivated() {
  Stop();
  world().audio().remove(*this);
}

// Playing again while already playing restarts the clip from its beginning.
void AudioSource::Play() {
  // Playing an inactive source does nothing, as on the phones.
  if (!isActiveAndEnabled()) return;
  playing_ = true;
  paused_ = false;
  cursor_ = 0.0;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  cursor_ = 0.0;
}

void AudioSource::advance(double seconds, double clipLength) {
  if (!isPlaying()) return;
  cursor_ += seconds * std::max(0.0f, pitch);
  if (cursor_ < clipLength) return;
  // The overshoot is kept: in a 2 s loop, a cursor reaching 2.2 continues at 0.2. A clip of length
  // 0 stops even when looping.
  if (loop && clipLength > 0.0) {
    cursor_ = std::fmod(cursor_, clipLength);
  } else {
    Stop();
  }
}

}  // namespace aloft
