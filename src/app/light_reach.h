#pragma once
// Whether a point light can change anything in the picture. Every pixel of a mesh pays for each
// point light in the scene, so the lights that cannot show are left out of the frame: those whose
// reach (the sphere of their range) lies wholly outside the camera's view, or wholly beyond the
// depth at which the fog covers everything.

#include <glm/glm.hpp>

#include "app/frustum.h"
#include "platform/frame/frame_snapshot.h"

namespace aloft {

class LightReach {
 public:
  // `fullFogDepth`: the depth along the view from which the fog hides everything; infinity
  // without fog.
  LightReach(const glm::mat4& viewProjection, float fullFogDepth);
  bool mayShow(const LightView& pointLight) const;

 private:
  Frustum view_;
  glm::vec4 depthRow_;  // the depth along the view of a point: this dotted with (point, 1)
  float depthPerMetre_;
  float fullFogDepth_;
};

}  // namespace aloft
