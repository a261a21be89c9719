/*
 * Turns drags and zooms into a circling camera and writes its pose over the camera of a drawn
 * frame. turn() and zoom() only collect input; apply() spends it on the next frame that has both a
 * camera and something followed, so input given before then waits. The first apply() after
 * restart() takes its angles and distance from the frame's own camera.
 */
#include "app/replay_camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/world.h"
#include "platform/rigs/camera_rig.h"
#include "platform/rigs/follow_camera.h"

namespace aloft {

const SceneObject* followedInScene(const World& world) {
  for (const Behaviour* b : world.behaviours()) {
    // The first behaviour with a target wins; a rig or follow camera without one is passed over.
    if (const auto* rig = dynamic_cast<const CameraRig*>(b); rig && rig->target)
      return rig->target.get();
    if (const auto* follow = dynamic_cast<const FollowCamera*>(b); follow && follow->target)
      return follow->target.get();
  }
  return nullptr;
}

void ReplayCamera::turn(glm::vec2 pixels) {
  pendingTurn_ += pixels;
}

void ReplayCamera::zoom(float factor) {
  if (factor > 0.0f) pendingZoom_ *= factor;
}

void ReplayCamera::placeFrom(const CameraView& view, glm::vec3 centre) {
  const glm::vec3 offset = view.position() - centre;
  const float length = glm::length(offset);
  placed_ = true;
  if (length < 1e-3f) return;  // sitting on the centre: the last angles serve
  distance_ = std::clamp(length, kNearest, kFarthest);
  pitch_ = std::clamp(std::asin(std::clamp(offset.y / length, -1.0f, 1.0f)), kLowest, kHighest);
  // The inverse of the position formula in apply(): an offset of (0, 0, -20) gives yaw 0, one of
  // (20, 0, 0) a quarter turn.
  yaw_ = std::atan2(offset.x, -offset.z);
}

void ReplayCamera::apply(FrameSnapshot& frame) {
  if (!frame.camera || !frame.followed) return;
  const glm::vec3 centre = *frame.followed;
  if (!placed_) placeFrom(*frame.camera, centre);
  // Dragging right carries the view round to the right, dragging down lifts it over the top.
  yaw_ = std::remainder(yaw_ - pendingTurn_.x * kTurnPerPixel, 2.0f * glm::pi<float>());
  pitch_ = std::clamp(pitch_ + pendingTurn_.y * kTurnPerPixel, kLowest, kHighest);
  distance_ = std::clamp(distance_ * pendingZoom_, kNearest, kFarthest);
  pendingTurn_ = glm::vec2(0.0f);
  pendingZoom_ = 1.0f;

  const glm::vec3 position =
      centre + distance_ * glm::vec3(std::cos(pitch_) * std::sin(yaw_), std::sin(pitch_),
                                     -std::cos(pitch_) * std::cos(yaw_));
  const glm::vec3 forward = glm::normalize(centre - position);
  // kHighest is below a quarter turn (1.45 against 1.57), so forward is never parallel to +Y and
  // the cross product has a length to normalize.
  const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward));
  const glm::vec3 up = glm::cross(forward, right);
  glm::mat4& pose = frame.camera->toWorld;
  pose = glm::mat4(glm::vec4(right, 0.0f), glm::vec4(up, 0.0f), glm::vec4(forward, 0.0f),
                   glm::vec4(position, 1.0f));
}

}  // namespace aloft
