/*
 * Takes the solid shape from the mesh that the object's MeshRenderer holds when shape() is called.
 */
#include "platform/physics/mesh_collider.h"

#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"

namespace aloft {

void MeshCollider::describe(TypeBuilder<MeshCollider>& type) {
  describeCommon(type);
}

ColliderShape MeshCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Mesh;
  if (const MeshRenderer* drawn = object().component<MeshRenderer>()) {
    s.mesh = drawn->mesh;
    s.hasMesh = true;
  } else {
    // hasMesh stays false on this path; kind is Mesh either way, so only that flag marks the
    // missing surface.
    world().log().writef("MeshCollider \"{}\" has no MeshRenderer beside it; it is not solid",
                         object().path());
  }
  return s;
}

}  // namespace aloft
