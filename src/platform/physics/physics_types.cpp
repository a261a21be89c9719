/*
 * Binds a name string to each physics component class in the TypeRegistry it is handed. Rigidbody,
 * the wheel and the concrete colliders each get an entry, so a new component type needs its own
 * include and add call here.
 */
#include "platform/physics/physics_types.h"

#include "platform/core/type_registry.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/terrain_collider.h"
#include "platform/physics/wheel_collider.h"

namespace aloft {

void registerPhysicsTypes(TypeRegistry& registry) {
  registry.add<Rigidbody>("Rigidbody");
  registry.add<BoxCollider>("BoxCollider");
  registry.add<SphereCollider>("SphereCollider");
  registry.add<CapsuleCollider>("CapsuleCollider");
  registry.add<TerrainCollider>("TerrainCollider");
  registry.add<MeshCollider>("MeshCollider");
  registry.add<WheelCollider>("WheelCollider");
}

}  // namespace aloft
