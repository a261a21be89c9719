#pragma once
// Fills the frame snapshot from the world once its frame has run. Two halves, so a front-end's
// cost can be told apart: the scene (camera, sky, lights, meshes, particles, adverts) and the
// user interface laid out for the front-end's view. The snapshot's vectors keep their storage
// from frame to frame.
//
// Drawn poses: a body the physics moved is drawn `stepFraction` of the way between its poses at
// the start and the end of the last step; everything below it in the hierarchy moves with it, and
// so does a camera that follows it (a CameraRig's or FollowCamera's target).

#include <glm/glm.hpp>

#include <vector>

#include "platform/frame/frame_snapshot.h"
#include "platform/ui/ui_layout.h"

namespace aloft {

class World;
class SceneObject;

class SnapshotBuilder {
 public:
  void buildScene(World& world, FrameSnapshot& out);
  void buildUi(World& world, glm::vec2 viewPixels, FrameSnapshot& out);
  // Where `object` is drawn in the scene built last (moved with its body between steps).
  glm::vec3 drawnPosition(const SceneObject& object) const;
  // The UI built last, laid out: element i is drawn as the snapshot's ui[i].
  const std::vector<UiElement>& uiElements() const { return layout_.elements; }

  // A body drawn away from where it is: `offset` carries its actual pose onto its drawn one.
  struct Correction {
    const SceneObject* body = nullptr;
    glm::mat4 offset{1.0f};
  };

 private:
  std::vector<Correction> corrections_;  // this frame's, usually a handful
  UiLayout layout_;                      // this frame's UI, laid out
};

}  // namespace aloft
