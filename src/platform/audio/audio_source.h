#pragma once
// A sound player on a scene object: a clip, volume, pitch and loop. It is silent while its object
// is inactive or it is disabled; deactivating its object stops it. `playOnAwake` starts it
// whenever its object becomes active.

#include "platform/audio/audio_clip.h"
#include "platform/core/type_registry.h"

namespace aloft {

class AudioSource : public Behaviour {
 public:
  static void describe(TypeBuilder<AudioSource>& type);

  ClipName clip;
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback speed; the engine sound follows the throttle through it
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;

  void Play();
  void Stop();
  void Pause() { paused_ = true; }
  void UnPause() { paused_ = false; }
  bool isPlaying() const { return playing_ && !paused_; }
  // Seconds into the clip.
  double time() const { return cursor_; }

  // Moves the play position on by `seconds` of real time (the mixer and the headless clock call
  // this); a clip that does not loop stops at its end.
  void advance(double seconds, double clipLength);
  // Where the mixer reads next (seconds).
  double cursor() const { return cursor_; }

  void activated() override;
  void deactivated() override;

 private:
  bool playing_ = false;
  bool paused_ = false;
  double cursor_ = 0.0;
};

}  // namespace aloft
