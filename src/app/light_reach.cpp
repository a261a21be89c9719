/*
 * Tests a light's sphere of range against the view frustum first, then its nearest depth against
 * the fog's limit.
 */
#include "app/light_reach.h"

namespace aloft {

// glm stores columns first, so these [i][3] entries are the matrix's bottom row.
LightReach::LightReach(const glm::mat4& viewProjection, float fullFogDepth)
    : view_(viewProjection),
      depthRow_(viewProjection[0][3], viewProjection[1][3], viewProjection[2][3],
                viewProjection[3][3]),
      depthPerMetre_(glm::length(glm::vec3(depthRow_))),
      fullFogDepth_(fullFogDepth) {}

bool LightReach::mayShow(const LightView& pointLight) const {
  const BoundingSphere reach{pointLight.position, pointLight.range};
  if (!view_.mayShow(reach)) return false;
  const float nearestDepth =
      glm::dot(depthRow_, glm::vec4(pointLight.position, 1.0f)) - pointLight.range * depthPerMetre_;
  return nearestDepth < fullFogDepth_;
}

}  // namespace aloft
