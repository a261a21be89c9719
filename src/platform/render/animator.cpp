/*
 * Plays one keyframe clip at a time on the object's transform. A clip without a trigger starts at
 * initialisation, SetTrigger switches clips, and each frame moves the time on by the scaled frame
 * time.
 */
#include "platform/render/animator.h"

#include <cmath>

#include "platform/core/field_helpers.h"
#include "platform/core/world.h"

namespace aloft {

void Animator::describe(TypeBuilder<Animator>& type) {
  type.field("clips", &Animator::clips);
  type.field("speed", &Animator::speed);
  type.operation("SetTrigger", &Animator::SetTrigger);
  type.operation("ResetTrigger", &Animator::ResetTrigger);
}

void Animator::initialise() {
  for (const AnimationClip& clip : clips) {
    if (clip.trigger.empty()) {
      start(clip);
      return;
    }
  }
}

void Animator::SetTrigger(const std::string& trigger) {
  // Recorded before the search, so an unknown trigger is counted too.
  lastTrigger_ = trigger;
  ++triggerCount_;
  for (const AnimationClip& clip : clips) {
    if (clip.trigger == trigger) {
      // The first match wins, and it restarts from time zero even if already playing.
      start(clip);
      return;
    }
  }
  world().log().writef("Animator on {} has no trigger \"{}\"", object().path(), trigger);
}

void Animator::ResetTrigger(const std::string& trigger) {
  if (lastTrigger_ == trigger) lastTrigger_.clear();
}

void Animator::start(const AnimationClip& clip) {
  current_ = clip.name;
  track_ = KeyframeTrack(clip.keys);
  loop_ = clip.loop;
  time_ = 0.0f;
  // Applies the opening pose at once instead of waiting for the next frame.
  track_.sample(0.0f).applyTo(transform());
}

void Animator::frame() {
  advance(static_cast<float>(world().time().deltaTime()) * speed);
}

void Animator::advance(float seconds) {
  if (current_.empty() || track_.empty()) return;
  time_ += seconds;
  const float length = track_.duration();
  // A 2 second loop at time 2.5 wraps to 0.5; the length check avoids fmod by zero, which gives
  // NaN.
  if (loop_ && length > 0.0f) time_ = std::fmod(time_, length);
  track_.sample(time_).applyTo(transform());
}

bool FieldCodec<AnimationClip>::read(const Json& j, AnimationClip& out, LoadContext& ctx) {
  ObjectReader reader(j, ctx);
  reader.member("name", out.name)
      .member("trigger", out.trigger)
      .member("loop", out.loop)
      .member("keys", out.keys);
  return reader.finish();
}

}  // namespace aloft
