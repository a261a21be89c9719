#pragma once
// Everything attached to a scene object is a behaviour. The world calls these hooks, and only while
// the object is active in the hierarchy and the behaviour is enabled (created() excepted):
//
//   created()      once, when the object is first active in the hierarchy (enabled or not)
//   activated()    after created(), and whenever the object becomes active again or the behaviour
//                  is enabled again
//   initialise()   once, before the first physics step or frame call, after every created() and
//                  activated() of the same load
//   physicsStep()  every fixed step, before the physics engine; then trigger and contact reports
//   frame()        every frame; then due routines and delayed calls resume
//   lateFrame()    after routines, every frame (cameras)
//   deactivated()  when the object leaves the active hierarchy or the behaviour is disabled;
//                  deactivation of the object stops all the behaviour's routines for good
//   destroyed()    once, at the end of the frame in which the object or behaviour was destroyed

#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>

#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace aloft {

class SceneObject;
class Transform;
class World;
class Collider;
struct Contact;

// The per-frame hooks; a pass walks only the behaviours whose class has its own.
enum FrameHook : std::uint8_t {
  kPhysicsStepHook = 1,
  kFrameHook = 2,
  kLateFrameHook = 4,
  kEveryFrameHook = 7,
};

class Behaviour {
 public:
  Behaviour() = default;
  virtual ~Behaviour();
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Queues this behaviour alone for destruction at the end of the frame.
  void destroy();
  bool destroyQueued() const { return destroyQueued_; }

  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  // Calls `call` once after `seconds` of game time, unless this behaviour is destroyed first.
  void callAfter(double seconds, std::function<void()> call);

  const HandleId& handleId() const { return handle_; }

  // Life-cycle hooks (see the top of this file).
  virtual void created() {}
  virtual void activated() {}
  virtual void initialise() {}
  virtual void physicsStep() {}
  virtual void frame() {}
  virtual void lateFrame() {}
  virtual void deactivated() {}
  virtual void destroyed() {}

  // Physics reports: `other` is the collider on the far side of the pair.
  virtual void triggerEnter(Collider& /*other*/) {}
  virtual void triggerStay(Collider& /*other*/) {}
  virtual void triggerLeave(Collider& /*other*/) {}
  virtual void contactEnter(const Contact& /*contact*/) {}
  virtual void contactStay(const Contact& /*contact*/) {}
  virtual void contactLeave(const Contact& /*contact*/) {}

 private:
  friend class SceneObject;
  friend class World;
  friend class SceneBuild;
  friend class TypeRegistry;

  template <class T>
  static constexpr std::uint8_t hooksOf() {
    using Hook = void (Behaviour::*)();
    std::uint8_t hooks = 0;
    if (!std::is_same_v<decltype(&T::physicsStep), Hook>) hooks |= kPhysicsStepHook;
    if (!std::is_same_v<decltype(&T::frame), Hook>) hooks |= kFrameHook;
    if (!std::is_same_v<decltype(&T::lateFrame), Hook>) hooks |= kLateFrameHook;
    return hooks;
  }

  SceneObject* object_ = nullptr;
  HandleId handle_;
  std::uint64_t order_ = 0;  // when it joined the live scene: passes call behaviours in this order
  std::size_t slot_ = static_cast<std::size_t>(-1);  // its place in the world's list of every one
  std::uint8_t hooks_ = kEveryFrameHook;  // the hooks its class has; a class not known has all
  bool listed_ = false;                   // in the world's list of active behaviours
  bool enabled_ = true;
  bool createdCalled_ = false;
  bool activeCalled_ = false;  // activated() was called without a matching deactivated()
  bool initialised_ = false;
  bool awaitingInitialise_ = false;  // in the world's list of those waiting for initialise()
  bool destroyQueued_ = false;
  bool destroyedCalled_ = false;
};

// Holder of a behaviour's shared `instance`: set when the behaviour is created, cleared when it is
// destroyed if it still points there. It is a weak handle, so it also reads null once its world
// is gone.
template <class T>
class Instance {
 public:
  T* get() const { return ref_.get(); }
  T* operator->() const { return ref_.get(); }
  explicit operator bool() const { return ref_.get() != nullptr; }
  void set(T* self) { ref_ = self; }
  void clear(T* self) {
    if (ref_.get() == self) ref_.reset();
  }
  void reset() { ref_.reset(); }

 private:
  Ref<T> ref_;
};

}  // namespace aloft
