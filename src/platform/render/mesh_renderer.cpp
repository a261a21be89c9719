/*
 * Puts the object into the world's draw list while it is active, using `drawSlot_` to register and
 * unregister.
 */
#include "platform/render/mesh_renderer.h"

namespace aloft {

void MeshRenderer::activated() {
  drawables(world()).add(*this, drawSlot_);
}

void MeshRenderer::deactivated() {
  drawables(world()).remove(*this, drawSlot_);
}

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& type) {
  type.field("mesh", &MeshRenderer::mesh);
  type.field("material", &MeshRenderer::material);
}

}  // namespace aloft
