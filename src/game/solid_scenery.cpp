/*
 * Walks the object tree down from its own object at creation and gives a mesh collider to each
 * drawn node that passes the test on mesh and size. An object that already has a collider gets no
 * second one.
 */
#include "game/solid_scenery.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"

namespace aloft {

void SolidScenery::describe(TypeBuilder<SolidScenery>& type) {
  type.field("meshes", &SolidScenery::meshes);
  type.field("thinnest", &SolidScenery::thinnest);
}

void SolidScenery::created() {
  makeSolid(object());
}

void SolidScenery::makeSolid(SceneObject& o) {
  // The starting object is exempt: its own tag, collider or body does not stop the walk.
  if (&o != &object() &&
      (!o.compareTag("Untagged") || o.component<Collider>() || o.component<Rigidbody>()))
    return;
  if (solidShape(o)) o.addComponent<MeshCollider>();
  for (std::size_t i = 0; i < o.childCount(); ++i)
    makeSolid(o.child(i));
}

bool SolidScenery::solidShape(const SceneObject& o) const {
  const MeshRenderer* drawn = o.component<MeshRenderer>();
  if (!drawn || o.component<Collider>()) return false;
  const MeshShapes& shapes = world().types().contentOrBuiltIn<MeshShapes>();
  const bool listed = std::any_of(meshes.begin(), meshes.end(), [&](const std::string& name) {
    return shapes.shape(name) == drawn->mesh;
  });
  if (!listed) return false;
  // A mirrored axis has a negative scale, hence the absolute values. Scales 40, 1, 30 sort to a
  // middle of 30 and pass the default 2; 1, 40, 1 give 1 and fail.
  glm::vec3 size = glm::abs(o.transform().lossyScale());
  std::sort(&size.x, &size.x + 3);
  return size.y >= thinnest;  // the middle one: a wall or a slab counts, a pole does not
}

}  // namespace aloft
