#include "platform/render/mesh_renderer.h"

namespace aloft {

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& type) {
  type.field("mesh", &MeshRenderer::mesh);
  type.field("material", &MeshRenderer::material);
}

}  // namespace aloft
