#pragma once
// An animation controller: named clips of key-framed local poses, each started by a named trigger
// ("handleup" on the start-engine button). Setting a trigger that no clip answers to logs one line
// and changes nothing. Clips play in game time; a clip that does not loop holds its last pose.
//
// Scene file: {"type": "Animator", "clips": [{"name": "Up", "trigger": "handleup",
//              "loop": false, "keys": [{"time": 0, "position": [0, -40, 0]}, ...]}]}

#include <string>
#include <vector>

#include "platform/core/type_registry.h"
#include "platform/render/keyframes.h"

namespace aloft {

struct AnimationClip {
  std::string name;
  std::string trigger;  // empty: the clip the animator starts in
  bool loop = false;
  std::vector<Keyframe> keys;
};

class Animator : public Behaviour {
 public:
  static void describe(TypeBuilder<Animator>& type);

  std::vector<AnimationClip> clips;
  float speed = 1.0f;

  void SetTrigger(const std::string& trigger);
  void ResetTrigger(const std::string& trigger);
  // Name of the clip playing (or holding its end), "" when none.
  const std::string& currentClip() const { return current_; }
  float clipTime() const { return time_; }
  // The trigger set last, and how many triggers have been set in all (tests and presentation).
  const std::string& lastTrigger() const { return lastTrigger_; }
  int triggerCount() const { return triggerCount_; }

  void initialise() override;
  void frame() override;
  // Advances the current clip by `seconds` and poses the object.
  void advance(float seconds);

 private:
  void start(const AnimationClip& clip);
  const AnimationClip* clipNamed(const std::string& name) const;

  std::string current_;
  KeyframeTrack track_;
  bool loop_ = false;
  float time_ = 0.0f;
  std::string lastTrigger_;
  int triggerCount_ = 0;
};

template <>
struct FieldCodec<AnimationClip> {
  static std::string kind() { return "animation clip"; }
  static bool read(const Json& j, AnimationClip& out, LoadContext& ctx);
};

}  // namespace aloft
