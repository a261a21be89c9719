#pragma once
// A key-framed path for camera fly-bys and cut scenes: moves its object through the keys in game
// time. With `faceAlongPath` the object looks where it is going whenever no key sets a rotation.
// It plays when its object is activated (intros and cut scenes are activated to play).

#include <vector>

#include "platform/core/type_registry.h"
#include "platform/render/keyframes.h"

namespace aloft {

class PathAnimation : public Behaviour {
 public:
  static void describe(TypeBuilder<PathAnimation>& type);

  std::vector<Keyframe> keys;
  bool loop = false;
  bool playOnAwake = true;
  bool faceAlongPath = false;
  float speed = 1.0f;

  void Play();
  void Stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  float time() const { return time_; }

  void activated() override;
  void frame() override;
  void advance(float seconds);

 private:
  void pose();

  KeyframeTrack track_;
  float time_ = 0.0f;
  bool playing_ = false;
};

}  // namespace aloft
