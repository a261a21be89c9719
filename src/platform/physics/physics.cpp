#include "platform/physics/physics.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/mesh_surface.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/surface_cache.h"
#include "platform/physics/wheel_collider.h"

namespace aloft {

// The first call creates the service and sets it as the world's physics hook; later calls find the
// installed one.
Physics& World::physics() {
  if (Physics* found = findService<Physics>()) return *found;
  Physics& created = installService<Physics>(std::make_unique<Physics>(*this));
  setPhysicsHook(&created);
  return created;
}

namespace {

constexpr int kBodyObject = 1;
constexpr int kStaticObject = 2;
constexpr int kTriggerObject = 3;
constexpr int kProbeObject = 4;  // a body's shape, placed among the volumes to find which it meets
// In the volumes' world, probes pair only with volumes: volumes never pair with each other.
constexpr int kProbeGroup = 1 << 6;
constexpr int kVolumeGroup = 1 << 7;
constexpr float kFarAway = 1.0e6f;        // the length of an "unlimited" ray, units
constexpr float kTouchDistance = 0.005f;  // contact points closer than this touch, units
constexpr float kMinSweep = 1.0e-6f;      // shorter moves are not swept, units
constexpr std::size_t kPairRoom = 64;     // pairs and reports each list has room for at the start
constexpr float kSweepGap = 0.01f;        // how far short of a solid a swept body is stopped, units

// Pose of a collider's shape: the object's world pose moved by the shape's own offset.
btTransform shapePose(const SceneObject& object, const glm::vec3& localOffset) {
  // The offset already carries the object's scale (see buildShape), so only rotation and
  // translation are applied here.
  const glm::quat rotation = object.transform().rotation();
  const glm::vec3 position = object.transform().position() + rotation * localOffset;
  return toBt(position, rotation);
}

bool isTriangleSurface(const btCollisionObjectWrapper* wrap) {
  const int type = wrap->getCollisionObject()->getCollisionShape()->getShapeType();
  return type == TRIANGLE_MESH_SHAPE_PROXYTYPE || type == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

// A box sliding over a triangle surface meets the edges between its flat triangles, and a contact
// there gets the edge's normal (sideways) instead of the surface's: the engine's edge data puts it
// right. The engine asks for this through one hook of its own, set once.
bool smoothTriangleEdges(btManifoldPoint& point, const btCollisionObjectWrapper* a, int partA,
                         int indexA, const btCollisionObjectWrapper* b, int partB, int indexB) {
  if (isTriangleSurface(a)) btAdjustInternalEdgeContacts(point, a, b, partA, indexA);
  if (isTriangleSurface(b)) btAdjustInternalEdgeContacts(point, b, a, partB, indexB);
  return true;
}

float largest(const glm::vec3& v) {
  return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

}  // namespace

struct Physics::Impl final : TransformWatcher {
  enum class Role { None, Static, Trigger, BodyChild };

  struct ColliderEntry {
    Collider* collider = nullptr;
    ColliderShape description;
    std::unique_ptr<btCollisionShape> shape;
    glm::vec3 offset{0.0f};  // shape origin in the object's local frame, scaled
    Role role = Role::None;
    Rigidbody* body = nullptr;                  // the body it moves with, if any
    std::unique_ptr<btCollisionObject> object;  // static or trigger object, or a body child's probe
    btTransform localToBody = btTransform::getIdentity();
    btTransform lastPose = btTransform::getIdentity();  // last pose given to `object`
    std::uint64_t poseVersion = 0;  // the object's world version `lastPose` was taken at
    std::size_t slot = 0;           // its place in `colliders`
  };

  struct BodyEntry {
    Rigidbody* body = nullptr;
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderEntry*> children;               // in compound child order
    btTransform previous = btTransform::getIdentity();  // pose at the start of the step
    btTransform lastGood = btTransform::getIdentity();
    float builtMass = -1.0f;
    bool builtKinematic = false;
    bool inWorld = false;
    bool needsRebuild = true;
    // Where its probes were last placed among the volumes; a body that stays put moves none.
    btTransform probedAt = btTransform::getIdentity();
    bool probesPlaced = false;
    std::uint64_t poseVersion = ~std::uint64_t{0};  // its object's world version last step
    std::vector<ColliderEntry*> attached;  // every collider that moves with it, in no order
    std::size_t slot = 0;                  // its place in `bodies`
  };

  // Sorted by `a`, then `b`. The merges that derive enter, stay and leave rely on this order, and
  // on each pair of colliders always being stored the same way round.
  struct Pair {
    Collider* a = nullptr;  // the body's collider (triggers) or the lower address (contacts)
    Collider* b = nullptr;
    bool operator==(const Pair&) const = default;
    bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
  };

  struct ContactPair {
    Pair pair;
    Contact seenByA;  // collider, rigidbody filled at dispatch
  };

  enum class Report { Enter, Stay, Leave };
  // Events hold Ref rather than raw pointers because a callback may destroy a collider that later
  // events still name; those events are then skipped.
  struct TriggerEvent {
    Report report;
    Ref<Collider> a, b;
  };
  struct ContactEvent {
    Report report;
    Ref<Collider> a, b;
    Contact seenByA;
  };

  explicit Impl(World& w) : world(w) {
    gContactAddedCallback = smoothTriangleEdges;
    dynamics.setGravity(btVector3(0, 0, 0));  // gravity is per body
    // Only what moves has its bounds brought up to date each step: static solids and bodies at
    // rest are asleep to the engine, and a static that is moved is updated where it moves.
    dynamics.setForceUpdateAllAabbs(false);
    btContactSolverInfo& solver = dynamics.getSolverInfo();
    solver.m_splitImpulse = 1;
    // The pair lists of a busy scene from the start, so flying into volumes does not grow them.
    for (auto* pairs : {&triggerPairs, &triggerPairsNow})
      pairs->reserve(kPairRoom);
    for (auto* pairs : {&contactPairs, &contactPairsNow})
      pairs->reserve(kPairRoom);
    triggerEvents.reserve(kPairRoom);
    contactEvents.reserve(kPairRoom);
    sweptContacts.reserve(kPairRoom);
    movedStatics.reserve(kPairRoom);
    movedEntries.reserve(kPairRoom);
  }

  ~Impl() {
    for (auto& c : colliders)
      if (c) detach(*c);
    for (auto& b : bodies)
      if (b && b->inWorld) dynamics.removeRigidBody(b->rigid.get());
    for (auto& b : bodies)
      if (b) b->body->bindEngineBody(nullptr);
  }

  World& world;

  // The engine's pools of contact manifolds and pair algorithms are made whole, and written
  // through, when a world is made: a world of this game's holds a few at most (a body's own
  // sweeps and wheels find its contacts), so small pools spare every scene's start some
  // megabytes. Past a pool's size the engine takes memory from the heap, the same contacts.
  static btDefaultCollisionConstructionInfo smallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
  }

  btDefaultCollisionConfiguration config{smallPools()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};

  // Trigger volumes live in a world of their own: they push nothing. Each convex shape of a body
  // has a probe there too, so the world's pair cache keeps which volumes lie near which bodies as
  // either moves, and a step tests only those pairs; fast moves are swept besides.
  btDefaultCollisionConfiguration triggerConfig{smallPools()};
  btCollisionDispatcher triggerDispatcher{&triggerConfig};
  btDbvtBroadphase triggerBroadphase;
  btCollisionWorld triggers{&triggerDispatcher, &triggerBroadphase, &triggerConfig};

  // Stands in for bodies that have no colliders, since the engine needs a shape on every body. It
  // is shared, so it must outlive all of them.
  btEmptyShape emptyShape;

  // One triangle surface per drawn shape, shared by every collider that draws it at any scale.
  std::unordered_map<std::uint32_t, std::unique_ptr<MeshSurface>> meshSurfaces;

  // Solids a body's sweep stopped it short of this step, reported as contacts.
  struct SweptContact {
    Collider* body = nullptr;
    Collider* solid = nullptr;
    Contact seenByBody;
  };
  std::vector<SweptContact> sweptContacts;

  // In the order they were added (which orders their shapes in a body); a removed one leaves an
  // empty place until the next step closes the gaps.
  std::vector<std::unique_ptr<ColliderEntry>> colliders;
  bool collidersFreed = false;
  std::vector<std::unique_ptr<BodyEntry>> bodies;  // as `colliders`: in order, gaps closed
  bool bodiesFreed = false;
  // The entries by what they stand for: scenes with thousands of objects are built and torn
  // down without a search per collider.
  std::unordered_map<const Collider*, ColliderEntry*> colliderIndex;
  // Objects of static colliders told moved since the last step (an object more than once when
  // it moved more than once), and the list their entries are gathered into.
  std::vector<SceneObject*> movedStatics;
  std::vector<ColliderEntry*> movedEntries;
  std::unordered_map<const Rigidbody*, BodyEntry*> bodyIndex;
  std::vector<WheelCollider*> wheels;
  // Set when colliders or bodies come or go; sync() then works out again which body each collider
  // belongs to.
  bool structureDirty = false;

  std::vector<Pair> triggerPairs, triggerPairsNow;
  std::vector<ContactPair> contactPairs, contactPairsNow;
  std::vector<TriggerEvent> triggerEvents;
  std::vector<ContactEvent> contactEvents;

  // ---- Lookup ----

  ColliderEntry* entryOf(const Collider& c) {
    const auto it = colliderIndex.find(&c);
    return it == colliderIndex.end() ? nullptr : it->second;
  }
  BodyEntry* entryOf(const Rigidbody* b) {
    const auto it = bodyIndex.find(b);
    return it == bodyIndex.end() ? nullptr : it->second;
  }
  // The collider behind an engine object, with the compound child index for bodies.
  Collider* colliderOf(const btCollisionObject* object, int childIndex) const {
    if (!object) return nullptr;
    if (object->getUserIndex() == kBodyObject) {
      const auto* body = static_cast<const BodyEntry*>(object->getUserPointer());
      if (childIndex >= 0 && childIndex < static_cast<int>(body->children.size()))
        return body->children[childIndex]->collider;
      return body->children.empty() ? nullptr : body->children.front()->collider;
    }
    if (object->getUserIndex() == kStaticObject || object->getUserIndex() == kTriggerObject)
      return static_cast<const ColliderEntry*>(object->getUserPointer())->collider;
    return nullptr;
  }

  // ---- Shapes ----

  void buildShape(ColliderEntry& e) {
    const Collider& c = *e.collider;
    const glm::vec3 scale = glm::abs(c.object().transform().lossyScale());
    e.description = c.shape();
    const ColliderShape& s = e.description;
    e.offset = c.center * scale;
    switch (s.kind) {
      case ColliderShape::Kind::Box:
        e.shape = std::make_unique<btBoxShape>(toBt(s.halfExtents * scale));
        break;
      case ColliderShape::Kind::Sphere:
        e.shape = std::make_unique<btSphereShape>(s.radius * largest(scale));
        break;
      case ColliderShape::Kind::Capsule: {
        const int across1 = (s.axis + 1) % 3, across2 = (s.axis + 2) % 3;
        const float radius = s.radius * std::max(scale[across1], scale[across2]);
        const float length = std::max(s.height * scale[s.axis] - 2.0f * radius, 0.0f);
        if (s.axis == 0) e.shape = std::make_unique<btCapsuleShapeX>(radius, length);
        if (s.axis == 1) e.shape = std::make_unique<btCapsuleShape>(radius, length);
        if (s.axis == 2) e.shape = std::make_unique<btCapsuleShapeZ>(radius, length);
        break;
      }
      case ColliderShape::Kind::Terrain:
        buildTerrain(e, scale);
        break;
      case ColliderShape::Kind::Mesh:
        buildMesh(e, scale);
        break;
    }
  }

  void buildMesh(ColliderEntry& e, const glm::vec3& scale) {
    btBvhTriangleMeshShape* surface =
        e.description.hasMesh ? meshSurface(e.description.mesh) : nullptr;
    if (!surface) {
      e.shape = std::make_unique<btEmptyShape>();
      return;
    }
    e.shape = std::make_unique<btScaledBvhTriangleMeshShape>(surface, toBt(scale));
  }

  btBvhTriangleMeshShape* meshSurface(MeshShape mesh) {
    auto& slot = meshSurfaces[mesh.id];
    if (!slot)
      slot = buildMeshSurface(aloft::buildMesh(mesh), SurfaceBuild::Quick,
                              world.findService<SurfaceCache>());
    return slot ? slot->shape.get() : nullptr;
  }

  void buildTerrain(ColliderEntry& e, const glm::vec3& scale) {
    ColliderShape& s = e.description;
    const glm::vec3 size = s.size * scale;
    // The height scale is baked into the samples, so the engine's own vertical scaling stays 1.
    // This changes the description in place and must run just once on each fresh copy, which
    // buildShape() fetches right before.
    for (float& h : s.heights)
      h *= size.y;
    const auto [low, high] = std::minmax_element(s.heights.begin(), s.heights.end());
    // The heights must not be empty, since both iterators are read. Flat ground still gets a range
    // of 0.001, so its bounds have some thickness.
    const float minHeight = *low, maxHeight = std::max(*high, *low + 0.001f);
    auto terrain = std::make_unique<btHeightfieldTerrainShape>(s.resolution, s.resolution,
                                                               s.heights.data(), 1.0f, minHeight,
                                                               maxHeight, 1, PHY_FLOAT, false);
    // Samples sit on cell corners, so there is one cell fewer than samples: 5 samples over 100
    // units make 4 cells of 25. The resolution must be at least 2.
    const float cells = static_cast<float>(s.resolution - 1);
    terrain->setLocalScaling(btVector3(size.x / cells, 1.0f, size.z / cells));
    // The engine centres the field on its bounds; our corner sits at the object's origin.
    e.offset += glm::vec3(size.x * 0.5f, (minHeight + maxHeight) * 0.5f, size.z * 0.5f);
    e.shape = std::move(terrain);
  }

  // ---- Structure ----

  void detach(ColliderEntry& e) {
    if (e.role == Role::Static && e.object) {
      dynamics.removeCollisionObject(e.object.get());
      SceneObject& object = e.collider->object();
      if (object.transform().unwatch()) std::erase(movedStatics, &object);
    }
    if (e.role == Role::Trigger && e.object) triggers.removeCollisionObject(e.object.get());
    if (e.role == Role::BodyChild) {
      withdrawProbe(e);
      if (BodyEntry* b = entryOf(e.body)) b->needsRebuild = true;
    }
    if (BodyEntry* b = e.body ? entryOf(e.body) : nullptr) std::erase(b->attached, &e);
    e.object.reset();
    e.role = Role::None;
    e.body = nullptr;
  }

  void attach(ColliderEntry& e, Rigidbody* body) {
    e.body = body;
    if (BodyEntry* b = body ? entryOf(body) : nullptr) b->attached.push_back(&e);
    e.object = std::make_unique<btCollisionObject>();
    e.object->setCollisionShape(e.shape.get());
    e.object->setUserPointer(&e);
    e.lastPose = shapePose(e.collider->object(), e.offset);
    e.poseVersion = e.collider->object().transform().worldVersion();
    e.object->setWorldTransform(e.lastPose);
    if (e.collider->isTrigger) {
      e.role = Role::Trigger;
      e.object->setUserIndex(kTriggerObject);
      e.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
      triggers.addCollisionObject(e.object.get(), kVolumeGroup, kProbeGroup);
    } else if (body) {
      e.role = Role::BodyChild;  // `object` serves as the probe for trigger tests
      if (BodyEntry* b = entryOf(body)) b->needsRebuild = true;
    } else {
      e.role = Role::Static;
      e.object->setUserIndex(kStaticObject);
      const bool triangles = e.shape->getShapeType() == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE;
      e.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                  (triangles ? btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK : 0));
      e.object->setActivationState(ISLAND_SLEEPING);  // see setForceUpdateAllAabbs above
      dynamics.addCollisionObject(e.object.get(), btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      e.collider->object().transform().watch(*this);
    }
  }

  // A static collider's object may have moved: looked at in the next step.
  void moved(SceneObject& object) override { movedStatics.push_back(&object); }

  template <class Entry>
  static void closeGaps(std::vector<std::unique_ptr<Entry>>& entries, bool& freed) {
    if (!freed) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (!entries[i]) continue;
      entries[i]->slot = kept;
      if (i != kept) entries[kept] = std::move(entries[i]);
      ++kept;
    }
    entries.resize(kept);
    freed = false;
  }

  void sync() {
    closeGaps(colliders, collidersFreed);
    closeGaps(bodies, bodiesFreed);
    if (structureDirty) {
      structureDirty = false;
      for (auto& e : colliders) {
        Rigidbody* wanted = e->collider->attachedRigidbody();
        if (!entryOf(wanted)) wanted = nullptr;
        if (e->role != Role::None && e->body == wanted) continue;
        detach(*e);
        // Built here, not when added: code that creates a collider sets its size afterwards.
        if (!e->shape) buildShape(*e);
        attach(*e, wanted);
      }
    }
    // A body made kinematic or dynamic, or given a new mass, at any time takes it at once.
    for (auto& b : bodies)
      if (b->needsRebuild || b->builtMass != b->body->mass ||
          b->builtKinematic != b->body->isKinematic)
        rebuild(*b);
  }

  // A probe stands for a body's shape among the volumes from the body's rebuild on.
  void placeProbe(ColliderEntry& e, const btTransform& bodyPose) {
    btCollisionObject& probe = *e.object;
    probe.setUserIndex(kProbeObject);
    probe.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    probe.setWorldTransform(bodyPose * e.localToBody);
    triggers.addCollisionObject(&probe, kProbeGroup, kVolumeGroup);
  }

  void withdrawProbe(ColliderEntry& e) {
    if (e.object && e.object->getBroadphaseHandle()) triggers.removeCollisionObject(e.object.get());
  }

  void rebuild(BodyEntry& b) {
    if (b.inWorld) dynamics.removeRigidBody(b.rigid.get());
    for (ColliderEntry* child : b.children)
      withdrawProbe(*child);
    b.children.clear();
    b.compound = std::make_unique<btCompoundShape>(false);
    const btTransform bodyPose =
        toBt(b.body->transform().position(), b.body->transform().rotation());
    const btTransform toBody = bodyPose.inverse();
    // Its shapes in the order their colliders were added, as the compound's children.
    std::sort(b.attached.begin(), b.attached.end(),
              [](const ColliderEntry* x, const ColliderEntry* y) { return x->slot < y->slot; });
    for (ColliderEntry* e : b.attached) {
      if (e->role != Role::BodyChild) continue;
      if (!e->shape->isConvex()) continue;  // a triangle surface moves nothing
      e->localToBody = toBody * shapePose(e->collider->object(), e->offset);
      b.compound->addChildShape(e->localToBody, e->shape.get());
      b.children.push_back(e);
      placeProbe(*e, bodyPose);
    }
    b.probedAt = bodyPose;
    b.probesPlaced = false;
    const bool kinematic = b.body->isKinematic;
    const float mass = kinematic ? 0.0f : std::max(b.body->mass, 1.0e-4f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
      if (b.children.empty()) {
        const float i = 0.1f * mass;  // a ball of radius 0.5
        inertia = btVector3(i, i, i);
      } else if (b.children.size() == 1 && b.children.front()->localToBody.getOrigin().isZero()) {
        b.children.front()->shape->calculateLocalInertia(mass, inertia);
      } else {
        b.compound->calculateLocalInertia(mass, inertia);  // from the bounding box
      }
    }
    btRigidBody& r = *b.rigid;
    r.setCollisionShape(b.children.empty() ? static_cast<btCollisionShape*>(&emptyShape)
                                           : b.compound.get());
    r.setMassProps(mass, inertia);
    r.updateInertiaTensor();
    int flags = r.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.children.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.setCollisionFlags(flags);
    // Continuous collision against solid ground, sized to the body's smallest half extent.
    btVector3 low, high;
    r.getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 extent = (high - low) * 0.5f;
    const float smallest = std::max(0.01f, std::min({extent.x(), extent.y(), extent.z()}));
    r.setCcdMotionThreshold(b.children.empty() ? 0.0f : smallest * 0.5f);
    r.setCcdSweptSphereRadius(smallest * 0.5f);
    dynamics.addRigidBody(&r);
    r.forceActivationState(DISABLE_DEACTIVATION);  // a kinematic body at rest sleeps again later
    r.setGravity(btVector3(0, 0, 0));
    b.inWorld = true;
    b.builtMass = b.body->mass;
    b.builtKinematic = kinematic;
    b.needsRebuild = false;
  }

  // ---- The step ----

  void pushMovedObjects() {
    for (auto& b : bodies) {
      Rigidbody& body = *b->body;
      if (body.isKinematic && restsUnmoved(*b)) continue;
      const glm::vec3 p = body.transform().position();
      const glm::quat q = body.transform().rotation();
      if (body.isKinematic || p != body.syncedPosition || q != body.syncedRotation) {
        const btTransform pose = toBt(p, q);
        b->rigid->setWorldTransform(pose);
        b->rigid->setInterpolationWorldTransform(pose);
        body.markSynced();
      }
      b->previous = b->rigid->getWorldTransform();
      const glm::vec3 g = body.useGravity ? body.gravity : glm::vec3(0.0f);
      b->rigid->setGravity(finite(g) ? toBt(g) : btVector3(0, 0, 0));
    }
    moveStatics();
  }

  // Only the static colliders whose objects were told moved, in the order of `colliders` as a
  // walk of them all would take them (the engine's tree of bounds follows the order of updates).
  void moveStatics() {
    if (movedStatics.empty()) return;
    movedEntries.clear();
    for (SceneObject* object : movedStatics)
      for (const auto& component : object->components())
        if (const auto* collider = dynamic_cast<const Collider*>(component.get()))
          if (ColliderEntry* e = entryOf(*collider); e && e->role == Role::Static)
            movedEntries.push_back(e);
    movedStatics.clear();
    std::sort(movedEntries.begin(), movedEntries.end(),
              [](const ColliderEntry* a, const ColliderEntry* b) { return a->slot < b->slot; });
    movedEntries.erase(std::unique(movedEntries.begin(), movedEntries.end()), movedEntries.end());
    for (ColliderEntry* e : movedEntries)
      movePose(*e, dynamics);
  }

  // A kinematic body whose object did not move since the step before sleeps to the engine,
  // which then leaves its bounds alone; bodies that come to it still meet it.
  static bool restsUnmoved(BodyEntry& b) {
    btRigidBody& r = *b.rigid;
    const std::uint64_t version = b.body->transform().worldVersion();
    const bool still = version == b.poseVersion && r.getWorldTransform() == b.previous;
    b.poseVersion = version;
    const int wanted = still ? ISLAND_SLEEPING : DISABLE_DEACTIVATION;
    if (r.getActivationState() != wanted) r.forceActivationState(wanted);
    return still;
  }

  // A collider whose object did not move since its last pose keeps it untouched.
  void movePose(ColliderEntry& e, btCollisionWorld& in) {
    const Transform& transform = e.collider->object().transform();
    // The version check comes first because it needs no pose to be worked out; the pose comparison
    // then catches version changes that left the shape where it was.
    if (transform.worldVersion() == e.poseVersion) return;
    e.poseVersion = transform.worldVersion();
    const btTransform pose = shapePose(e.collider->object(), e.offset);
    if (pose == e.lastPose) return;
    e.lastPose = pose;
    e.object->setWorldTransform(pose);
    // Without this the broadphase would go on finding the object at its old bounds.
    in.updateSingleAabb(e.object.get());
  }

  // Ray callback that keeps the closest hit and can skip one body.
  struct ClosestHit : btCollisionWorld::RayResultCallback {
    const btCollisionObject* ignore = nullptr;
    btVector3 normal{0, 0, 0};
    int childIndex = -1;
    // The engine's default ray test against convex shapes is approximate; ask for the exact one.
    ClosestHit() { m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (ignore && proxy->m_clientObject == ignore) return false;
      return RayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      normal = normalInWorld
                   ? r.m_hitNormalLocal
                   : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      // For a compound the engine reports the child index in m_triangleIndex. A single convex
      // shape comes without shape information and gives -1.
      childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      return r.m_hitFraction;
    }
  };

  // Walks the broadphase along the ray; boxes get an exact slab test of ours, because the
  // engine's convex ray tests lose precision on long boxes (a runway) and miss now and then.
  struct RayWalk : btBroadphaseRayCallback {
    btTransform from, to;
    ClosestHit* result = nullptr;
    RayWalk(const btVector3& a, const btVector3& b, ClosestHit& hit) : result(&hit) {
      from.setIdentity();
      from.setOrigin(a);
      to.setIdentity();
      to.setOrigin(b);
      // The direction is normalised, so the two ends must differ; both callers of castRay() make
      // sure of it by asking for a length above zero.
      btVector3 dir = (b - a).normalized();
      for (int i = 0; i < 3; ++i) {
        // The broadphase tree reads these fields for its own box tests. A ray 2 units straight
        // down gets an inverse of (large, -1, large), a sign set for y alone and a length of 2;
        // the large value avoids dividing by zero.
        m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
        m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
      }
      m_lambda_max = dir.dot(b - a);
    }
    bool process(const btBroadphaseProxy* proxy) override {
      // Nothing can be closer than a hit at fraction 0.
      if (result->m_closestHitFraction == 0.0f) return false;
      auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (!result->needsCollision(object->getBroadphaseHandle())) return true;
      const btCollisionShape* shape = object->getCollisionShape();
      // Only a bare box comes this way, which means a static collider. Boxes on a body sit inside
      // its compound and take the engine's test.
      if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        testBox(*object, *static_cast<const btBoxShape*>(shape));
      } else {
        btCollisionWorld::rayTestSingle(from, to, object, shape, object->getWorldTransform(),
                                        *result);
      }
      return true;
    }
    void testBox(const btCollisionObject& object, const btBoxShape& box) {
      // Works in the box's own frame, where each pair of faces bounds one axis, and keeps the
      // stretch of the ray that lies between all three pairs. With half height 1 and a ray from y
      // = 5 to y = -5, the y faces give 0.4 to 0.6: the ray enters at 0.4 through the top, and the
      // normal points up.
      const btTransform inverse = object.getWorldTransform().inverse();
      const btVector3 a = inverse * from.getOrigin(), d = inverse * to.getOrigin() - a;
      const btVector3 half = box.getHalfExtentsWithMargin();
      float enter = 0.0f, leave = 1.0f;
      int axis = -1;
      for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1.0e-12f) {
          // A ray parallel to a pair of faces either misses the box altogether or is not limited
          // by this axis.
          if (a[i] < -half[i] || a[i] > half[i]) return;
          continue;
        }
        float t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
          enter = t0;
          axis = i;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return;
      }
      if (axis < 0 || enter >= result->m_closestHitFraction) return;  // starts inside, or farther
      btVector3 normal(0, 0, 0);
      normal[axis] = d[axis] > 0 ? -1.0f : 1.0f;
      btCollisionWorld::LocalRayResult hit(&object, nullptr,
                                           object.getWorldTransform().getBasis() * normal, enter);
      // The normal has been turned into world space already, hence `true`.
      result->addSingleResult(hit, true);
    }
  };

  bool castRay(const btVector3& from, const btVector3& to, const btCollisionObject* ignore,
               ClosestHit& hit) {
    hit.ignore = ignore;
    RayWalk walk(from, to, hit);
    // Only the solid world's broadphase is walked, so rays never hit trigger volumes.
    broadphase.rayTest(from, to, walk);
    return hit.hasHit();
  }

  void driveWheels(float dt) {
    for (WheelCollider* wheel : wheels) {
      BodyEntry* b = entryOf(wheel->attachedRigidbody());
      if (!b || b->body->isKinematic || !b->inWorld) {
        // A wheel without a dynamic body in the world counts as off the ground, so no old contact
        // state lingers.
        wheel->setGroundState(false, 0.0f);
        continue;
      }
      int wheelsOnBody = 0;
      // Counts the wheel itself too, so the number is at least 1 and can be divided by.
      for (WheelCollider* other : wheels)
        if (other->attachedRigidbody() == b->body) ++wheelsOnBody;
      driveWheel(*wheel, *b, wheelsOnBody, dt);
    }
  }

  void driveWheel(WheelCollider& wheel, BodyEntry& b, int wheelsOnBody, float dt) {
    btRigidBody& r = *b.rigid;
    const btMatrix3x3& basis = r.getWorldTransform().getBasis();
    const btVector3 up = basis * btVector3(0, 1, 0);
    const btVector3 forward = basis * btVector3(0, 0, 1);
    const btVector3 origin = toBt(wheel.transform().transformPoint(wheel.center));
    // The ray runs from the wheel's centre point down the body's own up axis. Suspension 0.3 and
    // radius 0.4 reach 0.7; a hit at fraction 0.8 leaves a compression of 0.7 * 0.2 = 0.14. The
    // wheel's own body is skipped, or the ray could end on it.
    const float reach = std::max(wheel.suspensionDistance, 0.0f) + std::max(wheel.radius, 0.0f);
    ClosestHit hit;
    if (reach <= 0.0f || !castRay(origin, origin - up * reach, &r, hit)) {
      wheel.setGroundState(false, 0.0f);
      return;
    }
    const float compression = reach * (1.0f - hit.m_closestHitFraction);
    const btVector3 point = origin - up * (reach * hit.m_closestHitFraction);
    const btVector3 normal = hit.normal.safeNormalize();
    // Measured from the centre of mass, as both the velocity query and applyForce() expect.
    const btVector3 relative = point - r.getCenterOfMassPosition();
    const btVector3 v = r.getVelocityInLocalPoint(relative);

    // The damper may at most stop this wheel's share of the compression speed within the step;
    // more would flip it back and forth on a light body.
    const float upMass = 1.0f / (r.computeImpulseDenominator(point, up) * wheelsOnBody);
    // Positive while the wheel point moves down, against the suspension.
    const float closing = static_cast<float>(-v.dot(up));
    // At closing speed 2, an upMass of 100 and a step of 0.02 the limit is 2 * 100 / 0.02 = 10000,
    // so a damper of 6000 gives 10000 rather than 12000.
    const float damping = std::clamp(wheel.damper * closing, -std::abs(closing) * upMass / dt,
                                     std::abs(closing) * upMass / dt);
    // Never negative: the ground can push a wheel up but not hold it down.
    const float load = std::max(0.0f, wheel.spring * compression + damping);
    // The body's forward axis laid flat on the ground. If it points straight along the normal
    // nothing is left to normalise, so the body's X axis is used instead.
    btVector3 along = forward - normal * forward.dot(normal);
    if (along.length2() < 1.0e-8f) along = basis * btVector3(1, 0, 0);
    along.normalize();
    const btVector3 side = normal.cross(along);
    // The most force the tyre passes on in either direction. It grows with the load, so an
    // unloaded wheel neither steers nor brakes.
    const float grip = std::max(wheel.grip, 0.0f) * load;
    const float forwardSpeed = v.dot(along), sideSpeed = v.dot(side);
    // Forces that take out this wheel's share of the slip within the step (at the mass the body
    // shows at the contact point, so turning is accounted for), held to what the tyre can take.
    const float sideMass = 1.0f / (r.computeImpulseDenominator(point, side) * wheelsOnBody);
    const float forwardMass = 1.0f / (r.computeImpulseDenominator(point, along) * wheelsOnBody);
    const float stopForward = forwardSpeed * forwardMass / dt;
    // Takes out half of this wheel's share of the sideways slip per step: slip 1, sideMass 200 and
    // a step of 0.02 ask for -5000, cut to the grip if that is less.
    const float lateral = std::clamp(-0.5f * sideSpeed * sideMass / dt, -grip, grip);
    const float rolling = std::max(wheel.rollingResistance, 0.0f) * load;
    const float braking = std::max(wheel.brakeTorque, 0.0f) / std::max(wheel.radius, 0.01f);
    float longitudinal = wheel.motorTorque / std::max(wheel.radius, 0.01f);
    // Rolling resistance and brakes are limited to the force that would just stop this wheel's
    // share of the motion, so braking brings the body to rest and does not drive it backwards.
    longitudinal -= std::clamp(stopForward, -rolling - braking, rolling + braking);
    longitudinal = std::clamp(longitudinal, -grip, grip);
    const btVector3 force = up * load + side * lateral + along * longitudinal;
    // A zero or non-finite force is not handed to the engine, but the wheel still touches the
    // ground and reports so.
    if (force.fuzzyZero() || !std::isfinite(force.length2())) {
      wheel.setGroundState(true, compression);
      return;
    }
    r.applyForce(force, relative);
    wheel.setGroundState(true, compression);
  }

  void afterStep(float dt) {
    sweptContacts.clear();
    for (auto& b : bodies) {
      Rigidbody& body = *b->body;
      btRigidBody& r = *b->rigid;
      if (!body.isKinematic) {
        keepOutOfSolids(*b);
        applyDrag(body, r, dt);
      }
      const btTransform& pose = r.getWorldTransform();
      const bool sound = finite(toGlm(pose.getOrigin())) && finite(toGlm(pose.getRotation())) &&
                         finite(toGlm(r.getLinearVelocity())) &&
                         finite(toGlm(r.getAngularVelocity()));
      if (!sound) {
        r.setWorldTransform(b->lastGood);
        r.setInterpolationWorldTransform(b->lastGood);
        body.reportFault("state turned non-finite");
      } else {
        b->lastGood = pose;
        if (!body.faultThisStep_) body.clearFault();
      }
      body.faultThisStep_ = false;
      if (!body.isKinematic) writeBack(body, b->previous, r.getWorldTransform());
    }
  }

  // ---- Never through a solid ----

  // The closest static solid a shape's move runs into. A surface the move runs along or away
  // from is no obstacle: a body resting or sliding on the ground moves on.
  struct SolidSweep : btCollisionWorld::ClosestConvexResultCallback {
    btVector3 motion;
    SolidSweep(const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), motion(to - from) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      return object->getUserIndex() == kStaticObject &&
             ClosestConvexResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
      const btVector3 normal =
          normalInWorld
              ? r.m_hitNormalLocal
              : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      if (normal.dot(motion) >= 0.0f) return m_closestHitFraction;
      r.m_hitNormalLocal = normal;
      return ClosestConvexResultCallback::addSingleResult(r, true);
    }
  };

  // The engine's own continuous collision misses now and then against large triangles and at
  // speed; every solid shape of a moving body is swept over its step as well, and a body whose
  // move would end deeper in a solid than the engine resolves by itself is stopped at the surface,
  // its speed into it taken out. The stop is reported as a contact with that solid.
  void keepOutOfSolids(BodyEntry& b) {
    btRigidBody& r = *b.rigid;
    const btTransform now = r.getWorldTransform();
    if (!finite(toGlm(now.getOrigin())) || b.children.empty()) return;
    const btScalar tolerance = r.getCcdSweptSphereRadius();
    float nearest = 1.0f;
    btVector3 normal(0, 1, 0), point(0, 0, 0);
    ColliderEntry* who = nullptr;
    const btCollisionObject* what = nullptr;
    for (ColliderEntry* child : b.children) {
      const btTransform from = b.previous * child->localToBody, to = now * child->localToBody;
      const btVector3 move = to.getOrigin() - from.getOrigin();
      if (move.length() < kMinSweep) continue;
      SolidSweep hit(from.getOrigin(), to.getOrigin());
      dynamics.convexSweepTest(static_cast<const btConvexShape*>(child->shape.get()), from, to,
                               hit);
      if (!hit.hasHit() || hit.m_closestHitFraction >= nearest) continue;
      const btVector3 n = hit.m_hitNormalWorld.safeNormalize();
      const btScalar beyond = -move.dot(n) * (1.0f - hit.m_closestHitFraction);
      if (beyond <= tolerance) continue;  // shallow: the engine's contacts settle it
      nearest = hit.m_closestHitFraction;
      normal = n;
      point = hit.m_hitPointWorld;
      who = child;
      what = hit.m_hitCollisionObject;
    }
    if (!who) return;
    const btScalar length = (now.getOrigin() - b.previous.getOrigin()).length();
    const btScalar fraction = std::max(0.0f, nearest - kSweepGap / std::max(length, kSweepGap));
    btTransform stopped;
    stopped.setOrigin(b.previous.getOrigin().lerp(now.getOrigin(), fraction));
    stopped.setRotation(b.previous.getRotation().slerp(now.getRotation(), fraction));
    r.setWorldTransform(stopped);
    r.setInterpolationWorldTransform(stopped);
    const btVector3 v = r.getLinearVelocity();
    r.setLinearVelocity(v - normal * std::min(0.0f, static_cast<float>(v.dot(normal))));
    Contact seen;
    seen.point = toGlm(point);
    seen.normal = toGlm(normal);
    sweptContacts.push_back({who->collider, colliderOf(what, -1), seen});
  }

  static void applyDrag(Rigidbody& body, btRigidBody& r, float dt) {
    // Each step keeps 1 - drag * dt of the speed: drag 0.5 at 0.02 s keeps 0.99. Drag 60 would
    // give -0.2, and the floor of 0 makes the body stop instead of reverse. A factor that is not
    // finite stops it too.
    const float linear = std::max(0.0f, 1.0f - body.drag * dt);
    const float angular = std::max(0.0f, 1.0f - body.angularDrag * dt);
    r.setLinearVelocity(r.getLinearVelocity() * (std::isfinite(linear) ? linear : 0.0f));
    r.setAngularVelocity(r.getAngularVelocity() * (std::isfinite(angular) ? angular : 0.0f));
  }

  static void writeBack(Rigidbody& body, const btTransform& from, const btTransform& pose) {
    body.stepStartPosition_ = toGlm(from.getOrigin());
    body.stepStartRotation_ = toGlm(from.getRotation());
    body.stepped_ = true;
    body.transform().setPosition(toGlm(pose.getOrigin()));
    body.transform().setRotation(toGlm(pose.getRotation()));
    // Comes after both setters, so that pushMovedObjects() does not take the engine's own result
    // for a move made by the scene.
    body.markSynced();
  }

  // ---- Triggers ----

  // Whether a probe and a volume meet: only whether, not how deep, since the full contact query
  // would measure the penetration of every volume the aircraft is inside, every step.
  bool meet(btCollisionObject& probe, btCollisionObject& volume) {
    const btCollisionShape* a = probe.getCollisionShape();
    const btCollisionShape* b = volume.getCollisionShape();
    if (a->isConvex() && b->isConvex()) {
      const auto* ca = static_cast<const btConvexShape*>(a);
      const auto* cb = static_cast<const btConvexShape*>(b);
      const btTransform& ta = probe.getWorldTransform();
      const btTransform& tb = volume.getWorldTransform();
      btGjkEpaSolver2::sResults found;
      if (btGjkEpaSolver2::Distance(ca, ta, cb, tb, tb.getOrigin() - ta.getOrigin(), found))
        return found.distance <= ca->getMargin() + cb->getMargin();
      if (found.status == btGjkEpaSolver2::sResults::Penetrating) return true;
    }
    return contactWithin(probe, volume);  // a concave shape, or a case the quick test cannot settle
  }

  bool contactWithin(btCollisionObject& probe, btCollisionObject& volume) {
    struct Touch : btCollisionWorld::ContactResultCallback {
      bool touching = false;
      btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                               const btCollisionObjectWrapper*, int, int) override {
        touching = touching || cp.getDistance() <= 0.0f;
        return 0;
      }
    } touch;
    triggers.contactPairTest(&probe, &volume, touch);
    return touch.touching;
  }

  // Every volume along a probe's move this step, but those it already meets at the end of it and
  // those of its own body.
  struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    std::vector<Pair>* pairs = nullptr;
    std::size_t alreadyMet = 0;
    const ColliderEntry* probe = nullptr;
    SweepCollector() {
      m_collisionFilterGroup = kProbeGroup;
      m_collisionFilterMask = kVolumeGroup;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (!ConvexResultCallback::needsCollision(proxy)) return false;
      const auto* volume = static_cast<ColliderEntry*>(
          static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
      if (volume->body == probe->body) return false;
      const Pair pair{probe->collider, volume->collider};
      const auto met = pairs->begin() + static_cast<std::ptrdiff_t>(alreadyMet);
      return std::find(pairs->begin(), met, pair) == met;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
      const auto* volume = static_cast<ColliderEntry*>(r.m_hitCollisionObject->getUserPointer());
      pairs->push_back({probe->collider, volume->collider});
      return m_closestHitFraction;  // stays 1: every volume along the way counts
    }
  };

  void moveTriggers() {
    for (auto& e : colliders)
      if (e && e->role == Role::Trigger) movePose(*e, triggers);
  }

  void findTriggerPairs() {
    triggerPairsNow.clear();
    moveProbes();
    triggerBroadphase.calculateOverlappingPairs(&triggerDispatcher);
    meetNearbyVolumes();
    for (auto& b : bodies) {
      const btTransform& now = b->rigid->getWorldTransform();
      if (now == b->previous) continue;  // nothing to sweep
      for (ColliderEntry* child : b->children)
        sweep(*child, b->previous * child->localToBody, now * child->localToBody);
    }
    std::sort(triggerPairsNow.begin(), triggerPairsNow.end());
    triggerPairsNow.erase(std::unique(triggerPairsNow.begin(), triggerPairsNow.end()),
                          triggerPairsNow.end());
  }

  // The probes of the bodies that moved follow them.
  void moveProbes() {
    for (auto& b : bodies) {
      const btTransform& now = b->rigid->getWorldTransform();
      if (b->probesPlaced && now == b->probedAt) continue;
      for (ColliderEntry* child : b->children) {
        if (!child->object || !child->object->getBroadphaseHandle()) continue;
        child->object->setWorldTransform(now * child->localToBody);
        triggers.updateSingleAabb(child->object.get());
      }
      b->probedAt = now;
      b->probesPlaced = true;
    }
  }

  // The pair cache holds each probe and volume whose bounds overlap: those that really meet pair.
  void meetNearbyVolumes() {
    btBroadphasePairArray& near =
        triggerBroadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < near.size(); ++i) {
      auto* probe = static_cast<btCollisionObject*>(near[i].m_pProxy0->m_clientObject);
      auto* volume = static_cast<btCollisionObject*>(near[i].m_pProxy1->m_clientObject);
      if (probe->getUserIndex() != kProbeObject) std::swap(probe, volume);
      if (probe->getUserIndex() != kProbeObject || volume->getUserIndex() != kTriggerObject)
        continue;
      const auto* ofBody = static_cast<const ColliderEntry*>(probe->getUserPointer());
      const auto* ofVolume = static_cast<const ColliderEntry*>(volume->getUserPointer());
      if (ofVolume->body == ofBody->body || !meet(*probe, *volume)) continue;
      triggerPairsNow.push_back({ofBody->collider, ofVolume->collider});
    }
  }

  void sweep(ColliderEntry& child, const btTransform& from, const btTransform& to) {
    if ((to.getOrigin() - from.getOrigin()).length() < kMinSweep) return;
    SweepCollector hits;
    hits.pairs = &triggerPairsNow;
    hits.alreadyMet = triggerPairsNow.size();
    hits.probe = &child;
    triggers.convexSweepTest(static_cast<const btConvexShape*>(child.shape.get()), from, to, hits);
  }

  void reportTriggerChanges() {
    triggerEvents.clear();
    auto report = [&](Report kind, const Pair& p) {
      triggerEvents.push_back({kind, Ref<Collider>(p.a), Ref<Collider>(p.b)});
    };
    // Walks both sorted lists together. With old pairs P, Q and new pairs Q, R in that order, P
    // comes first and is only in the old list, so Leave; Q is in both, so Stay; R is only in the
    // new one, so Enter.
    std::size_t i = 0, j = 0;
    while (i < triggerPairs.size() || j < triggerPairsNow.size()) {
      if (j == triggerPairsNow.size() ||
          (i < triggerPairs.size() && triggerPairs[i] < triggerPairsNow[j])) {
        report(Report::Leave, triggerPairs[i++]);
      } else if (i == triggerPairs.size() || triggerPairsNow[j] < triggerPairs[i]) {
        report(Report::Enter, triggerPairsNow[j++]);
      } else {
        report(Report::Stay, triggerPairsNow[j++]);
        ++i;
      }
    }
    // The new list becomes the reference for the next step, and the old one's storage is reused.
    std::swap(triggerPairs, triggerPairsNow);
  }

  // ---- Contacts ----

  void findContactPairs() {
    contactPairsNow.clear();
    const int count = dispatcher.getNumManifolds();
    for (int m = 0; m < count; ++m) {
      const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
      for (int p = 0; p < manifold->getNumContacts(); ++p) {
        const btManifoldPoint& point = manifold->getContactPoint(p);
        if (point.getDistance() > kTouchDistance) continue;
        Collider* a = colliderOf(manifold->getBody0(), point.m_index0);
        Collider* b = colliderOf(manifold->getBody1(), point.m_index1);
        if (!a || !b || a == b) break;
        Contact seen;
        seen.point = toGlm(point.getPositionWorldOnA());
        seen.normal = toGlm(point.m_normalWorldOnB);
        if (b < a) {
          std::swap(a, b);
          seen.point = toGlm(point.getPositionWorldOnB());
          seen.normal = -seen.normal;
        }
        contactPairsNow.push_back({{a, b}, seen});
        break;
      }
    }
    for (const SweptContact& swept : sweptContacts) {
      if (!swept.solid) continue;
      Contact seen = swept.seenByBody;
      Collider* a = swept.body;
      Collider* b = swept.solid;
      if (b < a) {
        std::swap(a, b);
        seen.normal = -seen.normal;
      }
      contactPairsNow.push_back({{a, b}, seen});
    }
    std::sort(contactPairsNow.begin(), contactPairsNow.end(),
              [](const ContactPair& x, const ContactPair& y) { return x.pair < y.pair; });
    contactPairsNow.erase(
        std::unique(contactPairsNow.begin(), contactPairsNow.end(),
                    [](const ContactPair& x, const ContactPair& y) { return x.pair == y.pair; }),
        contactPairsNow.end());
  }

  void reportContactChanges() {
    contactEvents.clear();
    auto report = [&](Report kind, const ContactPair& p) {
      contactEvents.push_back({kind, Ref<Collider>(p.pair.a), Ref<Collider>(p.pair.b), p.seenByA});
    };
    std::size_t i = 0, j = 0;
    while (i < contactPairs.size() || j < contactPairsNow.size()) {
      if (j == contactPairsNow.size() ||
          (i < contactPairs.size() && contactPairs[i].pair < contactPairsNow[j].pair)) {
        // A pair that ended has no current contact, so Leave carries the one from the last step it
        // touched; Enter and Stay carry the new one.
        report(Report::Leave, contactPairs[i++]);
      } else if (i == contactPairs.size() || contactPairsNow[j].pair < contactPairs[i].pair) {
        report(Report::Enter, contactPairsNow[j++]);
      } else {
        report(Report::Stay, contactPairsNow[j++]);
        ++i;
      }
    }
    std::swap(contactPairs, contactPairsNow);
  }

  // ---- Reports ----

  // The objects that hear about `self`'s pairs: its own, and its body's when that is another.
  static void listeners(Collider& self, SceneObject* out[2]) {
    out[0] = &self.object();
    Rigidbody* body = self.attachedRigidbody();
    // Left null when the body sits on the collider's own object, so its behaviours are not called
    // twice.
    out[1] = body && &body->object() != &self.object() ? &body->object() : nullptr;
  }

  template <class Call>
  static void notify(Collider& self, Call call) {
    SceneObject* targets[2];
    listeners(self, targets);
    const Ref<Collider> alive(&self);
    for (SceneObject* target : targets) {
      if (!target) continue;
      const Ref<SceneObject> targetAlive(target);
      // Callbacks may add, remove or destroy things, so the list is indexed and its size read
      // again each round. If the target or the collider is gone, the whole notification ends
      // before either is touched.
      for (std::size_t k = 0; k < target->components().size(); ++k) {
        if (!targetAlive || !alive) return;
        Behaviour& behaviour = *target->components()[k];
        if (behaviour.isActiveAndEnabled()) call(behaviour);
      }
    }
  }

  void dispatchTriggers() {
    // Callbacks can remove colliders during this loop because forget() edits the pair lists and
    // leaves the event lists alone.
    for (const TriggerEvent& ev : triggerEvents) {
      sendTrigger(ev.report, ev.a, ev.b);
      sendTrigger(ev.report, ev.b, ev.a);
    }
  }

  static void sendTrigger(Report report, const Ref<Collider>& self, const Ref<Collider>& other) {
    if (!self || !other) return;
    notify(*self, [&](Behaviour& behaviour) {
      // Checked again for each behaviour, since the one called before may have destroyed the other
      // collider.
      if (Collider* o = other.get()) {
        if (report == Report::Enter) behaviour.triggerEnter(*o);
        if (report == Report::Stay) behaviour.triggerStay(*o);
        if (report == Report::Leave) behaviour.triggerLeave(*o);
      }
    });
  }

  void dispatchContacts() {
    for (const ContactEvent& ev : contactEvents) {
      Contact mirrored = ev.seenByA;
      // Seen from the other side the touch is at the same point, but the normal points the
      // opposite way.
      mirrored.normal = -mirrored.normal;
      sendContact(ev.report, ev.a, ev.b, ev.seenByA);
      sendContact(ev.report, ev.b, ev.a, mirrored);
    }
  }

  static void sendContact(Report report, const Ref<Collider>& self, const Ref<Collider>& other,
                          Contact contact) {
    if (!self || !other) return;
    contact.collider = other.get();
    // The far side and the relative velocity are filled in separately for each receiver. A static
    // collider counts as standing still.
    contact.rigidbody = other->attachedRigidbody();
    Rigidbody* mine = self->attachedRigidbody();
    const glm::vec3 myVelocity = mine ? mine->pointVelocity(contact.point) : glm::vec3(0.0f);
    const glm::vec3 theirVelocity =
        contact.rigidbody ? contact.rigidbody->pointVelocity(contact.point) : glm::vec3(0.0f);
    contact.relativeVelocity = myVelocity - theirVelocity;
    notify(*self, [&](Behaviour& behaviour) {
      if (report == Report::Enter) behaviour.contactEnter(contact);
      if (report == Report::Stay) behaviour.contactStay(contact);
      if (report == Report::Leave) behaviour.contactLeave(contact);
    });
  }

  // Drops a collider's pairs without a leave report. If they stayed, the next merge would build a
  // Ref from a pointer that may no longer be valid.
  void forget(const Collider* c) {
    std::erase_if(triggerPairs, [c](const Pair& p) { return p.a == c || p.b == c; });
    std::erase_if(contactPairs,
                  [c](const ContactPair& p) { return p.pair.a == c || p.pair.b == c; });
  }
};

Physics::Physics(World& world) : impl_(std::make_unique<Impl>(world)) {}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Physics::~Physics() = default;

void Physics::addBody(Rigidbody& body) {
  if (impl_->entryOf(&body)) return;
  auto entry = std::make_unique<Impl::BodyEntry>();
  entry->body = &body;
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &impl_->emptyShape);
  info.m_linearDamping = 0.0f;  // drag is ours, applied after each step
  info.m_angularDamping = 0.0f;
  info.m_startWorldTransform = toBt(body.transform().position(), body.transform().rotation());
  entry->rigid = std::make_unique<btRigidBody>(info);
  entry->rigid->setUserPointer(entry.get());
  entry->rigid->setUserIndex(kBodyObject);
  entry->rigid->setFlags(entry->rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  entry->rigid->setActivationState(DISABLE_DEACTIVATION);
  entry->rigid->setLinearVelocity(toBt(body.stagedVelocity_));
  entry->rigid->setAngularVelocity(toBt(body.stagedAngularVelocity_));
  entry->lastGood = info.m_startWorldTransform;
  body.bindEngineBody(entry->rigid.get());
  body.markSynced();
  impl_->bodyIndex[&body] = entry.get();
  entry->slot = impl_->bodies.size();
  impl_->bodies.push_back(std::move(entry));
  impl_->structureDirty = true;
}

void Physics::removeBody(Rigidbody& body) {
  Impl::BodyEntry* entry = impl_->entryOf(&body);
  if (!entry) return;
  body.stagedVelocity_ = toGlm(entry->rigid->getLinearVelocity());
  body.stagedAngularVelocity_ = toGlm(entry->rigid->getAngularVelocity());
  if (entry->inWorld) impl_->dynamics.removeRigidBody(entry->rigid.get());
  for (Impl::ColliderEntry* child : entry->children)
    impl_->forget(child->collider);
  body.bindEngineBody(nullptr);
  for (Impl::ColliderEntry* e : entry->attached) {
    // Its colliders find their new place at the next step; until then they are out.
    if (e->role == Impl::Role::Trigger) impl_->triggers.removeCollisionObject(e->object.get());
    if (e->role == Impl::Role::BodyChild) impl_->withdrawProbe(*e);
    e->object.reset();
    e->role = Impl::Role::None;
    e->body = nullptr;
  }
  impl_->bodyIndex.erase(&body);
  impl_->bodies[entry->slot].reset();  // emptied in place, as a collider's entry
  impl_->bodiesFreed = true;
  impl_->structureDirty = true;
}

void Physics::addCollider(Collider& collider) {
  if (impl_->entryOf(collider)) return;
  auto entry = std::make_unique<Impl::ColliderEntry>();
  entry->collider = &collider;
  entry->slot = impl_->colliders.size();
  impl_->colliderIndex[&collider] = entry.get();
  impl_->colliders.push_back(std::move(entry));
  impl_->structureDirty = true;
}

void Physics::removeCollider(Collider& collider) {
  // Found by the index and emptied in place: tearing down a scene of thousands stays linear.
  Impl::ColliderEntry* entry = impl_->entryOf(collider);
  if (!entry) return;
  Rigidbody* body = entry->body;  // only its body's shape lists it
  impl_->detach(*entry);
  if (Impl::BodyEntry* b = impl_->entryOf(body)) std::erase(b->children, entry);
  impl_->forget(&collider);
  impl_->colliderIndex.erase(&collider);
  impl_->colliders[entry->slot].reset();
  impl_->collidersFreed = true;
  impl_->structureDirty = true;
}

void Physics::addWheel(WheelCollider& wheel) {
  // Wheels are kept as plain pointers, so each must be removed before it is destroyed.
  if (std::find(impl_->wheels.begin(), impl_->wheels.end(), &wheel) == impl_->wheels.end())
    impl_->wheels.push_back(&wheel);
}

void Physics::removeWheel(WheelCollider& wheel) {
  std::erase(impl_->wheels, &wheel);
}

std::size_t Physics::bodyCount() const {
  Impl::closeGaps(impl_->bodies, impl_->bodiesFreed);
  return impl_->bodies.size();
}

Rigidbody& Physics::body(std::size_t index) const {
  Impl::closeGaps(impl_->bodies, impl_->bodiesFreed);
  return *impl_->bodies[index]->body;
}

std::size_t Physics::triggerPairCount() const {
  return impl_->triggerPairs.size();
}

std::optional<RaycastHit> Physics::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                           float maxDistance) {
  // Builds colliders added since the last step, so they can be hit at once. Objects that were only
  // moved are found at the pose the engine last received.
  impl_->sync();
  const float length = glm::length(direction);
  // Written as !(x > 0) so that a NaN distance is refused too.
  if (!finite(origin) || !std::isfinite(length) || length <= 0.0f || !(maxDistance > 0.0f))
    return std::nullopt;
  // An infinite distance must be capped, because the hit comes back as a fraction of the reach:
  // 0.25 of 200 is 50 units.
  const float reach = std::min(maxDistance, kFarAway);
  const glm::vec3 unit = direction / length;
  Impl::ClosestHit hit;
  const btVector3 from = toBt(origin);
  if (!impl_->castRay(from, toBt(origin + unit * reach), nullptr, hit)) return std::nullopt;
  RaycastHit result;
  result.distance = reach * hit.m_closestHitFraction;
  result.point = origin + unit * result.distance;
  result.normal = toGlm(hit.normal.safeNormalize());
  result.collider = impl_->colliderOf(hit.m_collisionObject, hit.childIndex);
  result.rigidbody = result.collider ? result.collider->attachedRigidbody() : nullptr;
  return result;
}

// The order matters: wheels need the pushed poses, and trigger tests need the poses written back.
// The step must be above zero, since the wheel forces divide by it.
void Physics::simulate(double step) {
  Impl& in = *impl_;
  const float dt = static_cast<float>(step);
  in.sync();
  in.pushMovedObjects();
  in.driveWheels(dt);
  // With 0 substeps the engine advances by exactly dt in one go, without saving up time or
  // interpolating, so the poses read afterwards are those of the step's end.
  in.dynamics.stepSimulation(dt, 0);
  in.afterStep(dt);
  in.moveTriggers();
  in.findTriggerPairs();
  in.reportTriggerChanges();
  in.findContactPairs();
  in.reportContactChanges();
  // Callbacks run last, once poses, pair lists and events are complete, so whatever they move or
  // destroy cannot disturb this step's results.
  in.dispatchTriggers();
  in.dispatchContacts();
}

}  // namespace aloft
