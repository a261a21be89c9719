#pragma once
// The world: the live scene, its clocks, routines, services and the frame loop.
//
// One frame, in order:
//   1. the clocks advance by the real frame time handed in (game time capped and scaled)
//   2. behaviours waiting for initialise() get it
//   3. the fixed physics steps the StepPlanner grants, each: pending initialise(), physicsStep()
//      of every behaviour, then the physics engine with its trigger and contact reports
//   4. frame() of every behaviour
//   5. due routines and delayed calls resume (a press of the "Skip" button first ends every wait
//      that may be skipped: an intro, a cut scene)
//   6. lateFrame() of every behaviour
//   7. end of frame: queued destroys, then a pending scene load, then the services' end of frame
// Behaviours added while a pass runs join at the next pass; destroyed ones leave at step 7.
//
// The passes walk only the behaviours that are active and enabled (a list kept in registration
// order, changed as they are activated and deactivated), not every behaviour of the scene.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/core/service.h"
#include "platform/core/step_planner.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"

namespace aloft {

class SceneManager;
class Store;
class Physics;
class Input;
class Audio;
class Ads;
class Analytics;
class Device;

// The virtual button every tap, click, key or pad button presses: it skips what can be skipped.
inline constexpr const char* kSkipButton = "Skip";

// What the physics module plugs into the fixed step.
class PhysicsHook {
 public:
  virtual ~PhysicsHook() = default;
  virtual void simulate(double step) = 0;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Time& time() { return time_; }
  Log& log() { return log_; }
  Random& random() { return random_; }
  RoutineScheduler& routines() { return routines_; }
  TypeRegistry& types() { return types_; }
  SceneManager& scenes() { return *scenes_; }

  // Services; each is defined by its own module, which also picks the default backend.
  Store& store();
  Physics& physics();
  Input& input();
  Audio& audio();
  Ads& ads();
  Analytics& analytics();
  Device& device();

  template <class S>
  S& installService(std::unique_ptr<S> service) {
    S& installed = *service;
    services_[std::type_index(typeid(S))] = std::move(service);
    return installed;
  }
  // Takes a service out to be put back later; the world has none of that kind meanwhile.
  template <class S>
  std::unique_ptr<S> takeService() {
    auto it = services_.find(std::type_index(typeid(S)));
    if (it == services_.end()) return nullptr;
    std::unique_ptr<S> taken(static_cast<S*>(it->second.release()));
    services_.erase(it);
    return taken;
  }
  template <class S>
  S* findService() const {
    auto it = services_.find(std::type_index(typeid(S)));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
  }
  // The installed service, or a fresh `Default` installed now.
  template <class S, class Default = S>
  S& service() {
    if (S* found = findService<S>()) return *found;
    return installService<S>(std::make_unique<Default>());
  }

  // A new, active root object (or child of `parent`) in the live scene.
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
  // Puts staged objects (built but not yet live) into the scene and activates them.
  void adopt(std::vector<std::unique_ptr<SceneObject>> roots);

  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  // An active object by name, or by a path of names ("Canvas/WinPanel", leading '/' optional).
  SceneObject* find(std::string_view nameOrPath) const;
  // Any object, active or not, by its full path from the roots.
  SceneObject* findPath(std::string_view path) const;
  // The first active and enabled behaviour of type T, in registration order.
  template <class T>
  T* findBehaviour() const {
    for (Behaviour* b : active_)
      if (b->isActiveAndEnabled())
        if (T* typed = dynamic_cast<T*>(b)) return typed;
    return nullptr;
  }
  // Every live behaviour, active or not, in registration order (may hold null slots until the end
  // of the frame).
  const std::vector<Behaviour*>& behaviours() const { return behaviours_; }
  // The behaviours whose object is active in the hierarchy and that are enabled, in registration
  // order; changes as they are activated and deactivated.
  const std::vector<Behaviour*>& activeBehaviours() const { return active_; }

  void destroy(SceneObject& object);
  void destroy(Behaviour& behaviour);
  // Marks the root of `object` to survive scene loads; only one may.
  void keepAcrossLoads(SceneObject& object);
  SceneObject* survivor() const { return survivor_.get(); }
  // The survivor is an ordinary root again: the next scene load takes it away with the rest (a
  // run started over as on a new world).
  void forgetSurvivor() { survivor_.reset(); }
  // Destroys, now, every object but the survivor, with their deactivated() and destroyed() calls.
  void clearScene();

  // Rebuilds a part of the live scene in place, between frames: `live` and everything below it is
  // destroyed now, with its deactivated() and destroyed() calls, and `replacement` (staged by the
  // loader, not yet live) takes its place among its siblings and goes live. Every handle to an
  // object or behaviour of the old part reads its counterpart in the new one from then on: the
  // object at the same path of names below it (the same-named siblings in order), and there the
  // behaviour of the same type (in order); a handle whose target has no counterpart reads null.
  SceneObject& replaceNow(SceneObject& live, std::unique_ptr<SceneObject> replacement);
  // Parts rebuilt in place so far: whoever keeps what it read from the scene's layout (a route's
  // gate positions) reads it again when this changes.
  std::uint64_t replacements() const { return replacements_; }
  // Takes `part` out of a staged tree whose roots are `roots`, to be put into the live scene.
  static std::unique_ptr<SceneObject> takeStaged(std::vector<std::unique_ptr<SceneObject>>& roots,
                                                 SceneObject& part);

  // The application ends after the current frame.
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  void setPhysicsHook(PhysicsHook* hook) { physicsHook_ = hook; }
  void runFrame(double realFrameTime);
  int stepsLastFrame() const { return stepsLastFrame_; }
  // Where this frame lies between the last physics step and the next, 0..1 (see StepPlanner).
  double stepFraction() const { return stepFraction_; }
  // Drops the game time banked towards the next step, so that what follows runs as it does from
  // a fresh start (a recorded level starts so).
  void startOnAWholeStep() { planner_.reset(); }

  std::shared_ptr<HandleTable> handleTable() const { return handles_; }

 private:
  friend class SceneObject;
  friend class SceneManager;
  friend class Behaviour;

  void goLive(SceneObject& object);
  void registerBehaviour(SceneObject& object, Behaviour& behaviour);
  void becameActive(SceneObject& object);
  void becameInactive(SceneObject& object);
  void activateBehaviour(Behaviour& b);
  void deactivateBehaviour(Behaviour& b, bool objectDeactivated);
  void enlist(Behaviour& b);
  static bool orderedBefore(const Behaviour* b, std::uint64_t order) { return b->order_ < order; }
  static void insertInOrder(std::vector<Behaviour*>& list, Behaviour& b);
  static void eraseInOrder(std::vector<Behaviour*>& list, const Behaviour& b);
  bool enlisted(const Behaviour& b) const {
    return b.slot_ < behaviours_.size() && behaviours_[b.slot_] == &b;
  }
  void compactBehaviours();
  void listBehaviour(Behaviour& b);
  void unlistBehaviour(Behaviour& b);
  void runPendingInitialise();
  void runPass(const std::vector<Behaviour*>& list, void (Behaviour::*hook)());
  void endOfFrame();
  void destroyNow(SceneObject& object);
  // destroyNow, but the caller receives the detached object and ends it.
  std::unique_ptr<SceneObject> takeDown(SceneObject& object);
  void handOver(SceneObject& from, SceneObject& to);
  void destroyBehaviourNow(Behaviour& b);
  void callDestroyed(SceneObject& object);
  void release(SceneObject& object);
  void releaseBehaviour(Behaviour& b);
  std::unique_ptr<SceneObject> detach(SceneObject& object);

  static constexpr std::size_t kQueueRoom = 64;  // entries of each queue made at the start

  std::shared_ptr<HandleTable> handles_;
  Time time_;
  StepPlanner planner_;
  Log log_;
  Random random_;
  TypeRegistry types_;
  RoutineScheduler routines_;
  std::unique_ptr<SceneManager> scenes_;
  std::unordered_map<std::type_index, std::unique_ptr<Service>> services_;

  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Behaviour*>
      behaviours_;                  // every live behaviour; null slots are compacted at frame end
  std::vector<Behaviour*> active_;  // activated and not deactivated since, by registration order
  // The active behaviours with a hook of their own, for each pass, in the same order.
  std::vector<Behaviour*> activeStepping_, activeFraming_, activeLateFraming_;
  std::uint64_t registered_ = 0;      // behaviours registered so far: the next one's order
  bool behaviourSlotsFreed_ = false;  // behaviours_ holds null slots to compact
  std::uint64_t activeEdits_ = 0;  // changes to the active lists, so a pass sees one under its feet
  std::vector<Behaviour*> pendingInitialise_;
  std::vector<Ref<SceneObject>> destroyQueue_;
  std::vector<Ref<Behaviour>> behaviourDestroyQueue_;
  Ref<SceneObject> survivor_;
  PhysicsHook* physicsHook_ = nullptr;
  int stepsLastFrame_ = 0;
  double stepFraction_ = 0.0;
  bool quitRequested_ = false;
  std::uint64_t replacements_ = 0;
};

}  // namespace aloft
