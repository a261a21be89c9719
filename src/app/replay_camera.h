#pragma once
// The free camera of a watched replay: it circles what the follow camera follows (the aircraft;
// while an intro's or a cut scene's camera shows, what the scene's follow camera would follow),
// turned by a drag and moved in or out by the wheel or a pinch. It takes the place of the scene's
// camera in the drawn frame only, so the replay plays the same whatever it looks from. It starts
// where the follow camera is, so freeing it does not jump the view.

#include <glm/glm.hpp>

#include <optional>

#include "platform/frame/frame_snapshot.h"

namespace aloft {

class World;
class SceneObject;

// What a camera rig or a follow camera of the scene keeps in view, active or not; null for none.
const SceneObject* followedInScene(const World& world);

class ReplayCamera {
 public:
  static constexpr float kTurnPerPixel = 0.006f;  // radians per window pixel dragged
  static constexpr float kNearest = 4.0f;         // metres from the aircraft
  static constexpr float kFarthest = 400.0f;
  static constexpr float kLowest = 0.02f;  // radians above the aircraft: never under the ground
  static constexpr float kHighest = 1.45f;

  // A drag of this many window pixels (+X right, +Y down).
  void turn(glm::vec2 pixels);
  // Nearer for a factor below 1, farther above.
  void zoom(float factor);
  // Taken up from the follow camera's place on the next frame drawn.
  void restart() { placed_ = false; }

  // The frame's camera seen from the free camera, around what it follows; a frame whose camera
  // follows nothing is left as it is.
  void apply(FrameSnapshot& frame);

  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  float distance() const { return distance_; }

 private:
  void placeFrom(const CameraView& view, glm::vec3 centre);

  bool placed_ = false;
  float yaw_ = 0.0f;        // radians about +Y; 0 looks from behind (-Z) of the centre
  float pitch_ = 0.3f;      // radians above the centre
  float distance_ = 20.0f;  // metres
  glm::vec2 pendingTurn_{0.0f};
  float pendingZoom_ = 1.0f;
};

}  // namespace aloft
