#include "platform/core/world.h"

#include <algorithm>
#include <typeinfo>

#include "platform/core/scene_manager.h"
#include "platform/input/input.h"

namespace aloft {

// Members are built in the order the header declares them: time_ exists before routines_ takes it,
// but roots_ and the queues do not exist yet when SceneManager receives this world, so its
// constructor must not use them.
World::World()
    : handles_(std::make_shared<HandleTable>()),
      routines_(time_),
      scenes_(std::make_unique<SceneManager>(*this)) {
  // Room for what a frame of play queues (pickups destroyed, effects switched on), so the queues
  // do not grow in flight.
  destroyQueue_.reserve(kQueueRoom);
  behaviourDestroyQueue_.reserve(kQueueRoom);
  pendingInitialise_.reserve(kQueueRoom);
}

// The survivor mark goes first so that clearScene() spares nothing. Scenes and services outlast
// the objects because destroyed() hooks may still call them, and roots_.clear() frees roots that
// such hooks added meanwhile. The handle table is shared and may outlive the world, hence the
// explicit release at the end.
World::~World() {
  survivor_.reset();
  clearScene();
  roots_.clear();
  scenes_.reset();
  services_.clear();
  handles_->releaseAll();
}

SceneObject& World::createObject(std::string name, SceneObject* parent) {
  auto owned = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& object = *owned;
  if (parent) {
    // The parent link must be in place before goLive(), which reads the parent's active state.
    object.parent_ = parent;
    parent->children_.push_back(std::move(owned));
  } else {
    roots_.push_back(std::move(owned));
  }
  goLive(object);
  return object;
}

void World::adopt(std::vector<std::unique_ptr<SceneObject>> roots) {
  const std::size_t first = roots_.size();
  for (auto& root : roots)
    roots_.push_back(std::move(root));
  // Walk by index: a created() hook may add roots of its own, which are live already.
  const std::size_t last = roots_.size();
  // With 2 roots present and 3 adopted, this visits indices 2 to 4; a root that a hook creates
  // lands at 5 and has gone live by itself. The size test covers a list that hooks have shortened.
  for (std::size_t i = first; i < last && i < roots_.size(); ++i)
    goLive(*roots_[i]);
}

void World::goLive(SceneObject& object) {
  // Mark the whole subtree live before any hook runs, then activate it top-down.
  struct Marker {
    World& world;
    void mark(SceneObject& o) {
      o.live_ = true;
      // An object's components are numbered before those of its children, so the passes call
      // parents ahead of their children within a subtree that goes live together.
      for (auto& c : o.components_) {
        c->object_ = &o;
        world.enlist(*c);
      }
      for (auto& child : o.children_)
        mark(*child);
    }
  };
  Marker{*this}.mark(object);
  // Starting from inactive lets the refresh work out the state afresh from the parent; a root
  // counts as having an active parent.
  object.activeInHierarchy_ = false;
  object.refreshActiveInHierarchy(object.parent_ ? object.parent_->activeInHierarchy_ : true);
}

void World::registerBehaviour(SceneObject& object, Behaviour& b) {
  b.object_ = &object;
  if (!enlisted(b)) enlist(b);
  if (object.activeInHierarchy_) {
    if (!b.createdCalled_) {
      b.createdCalled_ = true;
      b.created();
    }
    if (b.enabled_ && !b.destroyQueued_) activateBehaviour(b);
  }
}

void World::enlist(Behaviour& b) {
  b.order_ = ++registered_;
  b.slot_ = behaviours_.size();
  behaviours_.push_back(&b);
  // The active lists never hold more than every behaviour: room for that now, while the scene is
  // built, means switching something on in flight never grows them.
  if (active_.capacity() < behaviours_.capacity())
    for (auto* list : {&active_, &activeStepping_, &activeFraming_, &activeLateFraming_})
      list->reserve(behaviours_.capacity());
}

void World::insertInOrder(std::vector<Behaviour*>& list, Behaviour& b) {
  // Activations come in registration order mostly, so the place is nearly always the end.
  auto at = list.end();
  // For orders 2, 5, 9 a new 7 finds 9 at the back and goes in before it, while a 12 skips the
  // search and is appended.
  if (!list.empty() && list.back()->order_ > b.order_)
    at = std::lower_bound(list.begin(), list.end(), b.order_, orderedBefore);
  list.insert(at, &b);
}

void World::eraseInOrder(std::vector<Behaviour*>& list, const Behaviour& b) {
  const auto at = std::lower_bound(list.begin(), list.end(), b.order_, orderedBefore);
  // The search gives the first entry whose order is not lower, which may be another behaviour, so
  // the pointer is compared and an absent one is left alone.
  if (at != list.end() && *at == &b) list.erase(at);
}

// Adds the behaviour to active_ and to the list of each pass whose bit is set in hooks_. Those
// bits must not change while it is listed, or unlistBehaviour() would miss a list.
void World::listBehaviour(Behaviour& b) {
  if (b.listed_) return;
  b.listed_ = true;
  insertInOrder(active_, b);
  if (b.hooks_ & kPhysicsStepHook) insertInOrder(activeStepping_, b);
  if (b.hooks_ & kFrameHook) insertInOrder(activeFraming_, b);
  if (b.hooks_ & kLateFrameHook) insertInOrder(activeLateFraming_, b);
  // Tells a running runPass() that its index may no longer fit the list.
  ++activeEdits_;
}

void World::unlistBehaviour(Behaviour& b) {
  if (!b.listed_) return;
  b.listed_ = false;
  eraseInOrder(active_, b);
  if (b.hooks_ & kPhysicsStepHook) eraseInOrder(activeStepping_, b);
  if (b.hooks_ & kFrameHook) eraseInOrder(activeFraming_, b);
  if (b.hooks_ & kLateFrameHook) eraseInOrder(activeLateFraming_, b);
  ++activeEdits_;
}

// Each component gets created() and then activated() before the next component gets either, so an
// activated() hook cannot count on later siblings having been created. Components that a hook
// appends are reached by the same loop.
void World::becameActive(SceneObject& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Behaviour& b = *object.components_[i];
    if (!object.activeInHierarchy_) return;  // a hook turned the object off again
    if (!b.createdCalled_) {
      b.createdCalled_ = true;
      b.created();
    }
    if (b.enabled_ && !b.destroyQueued_) activateBehaviour(b);
  }
}

void World::becameInactive(SceneObject& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i)
    deactivateBehaviour(*object.components_[i], true);
}

void World::activateBehaviour(Behaviour& b) {
  if (b.activeCalled_) return;
  b.activeCalled_ = true;
  listBehaviour(b);
  if (!b.initialised_ && !b.awaitingInitialise_) {
    b.awaitingInitialise_ = true;
    pendingInitialise_.push_back(&b);
  }
  b.activated();
}

// Disabling a behaviour alone leaves its routines running; they stop when its object goes inactive
// or the behaviour is destroyed. That stop precedes the activeCalled_ test so that it also reaches
// behaviours that were already disabled.
void World::deactivateBehaviour(Behaviour& b, bool objectDeactivated) {
  if (objectDeactivated) {
    routines_.stopAll(b);
  }
  if (!b.activeCalled_) return;
  b.activeCalled_ = false;
  unlistBehaviour(b);
  b.deactivated();
}

void World::runPendingInitialise() {
  // Index loop: initialise() may create behaviours that need initialising in the same pass.
  for (std::size_t i = 0; i < pendingInitialise_.size(); ++i) {
    Behaviour* b = pendingInitialise_[i];
    if (!b || b->initialised_ || !b->isActiveAndEnabled()) continue;
    b->initialised_ = true;
    b->initialise();
  }
  std::erase_if(pendingInitialise_, [](Behaviour* b) {
    if (b && !b->initialised_) return false;
    if (b) b->awaitingInitialise_ = false;
    return true;
  });
}

void World::runPass(const std::vector<Behaviour*>& list, void (Behaviour::*hook)()) {
  // Every behaviour registered before the pass began that is active, enabled and initialised when
  // its turn comes, in registration order. A hook may activate or deactivate others: the walk
  // then finds its place again after the behaviour it just called.
  const std::uint64_t last = registered_;
  std::size_t i = 0;
  while (i < list.size()) {
    Behaviour* b = list[i];
    const std::uint64_t order = b->order_;
    // The list is sorted, so the first behaviour registered during this pass ends it.
    if (order > last) break;
    const std::uint64_t edits = activeEdits_;
    if (b->initialised_ && b->isActiveAndEnabled()) (b->*hook)();
    if (edits == activeEdits_) {
      ++i;
    } else {
      // Say the orders are 3, 5, 8 and the hook of 5 deactivates 3. The list becomes 5, 8, and the
      // search for 6 gives index 1, which is 8; a plain increment would give 2 and skip it.
      i = static_cast<std::size_t>(
          std::lower_bound(list.begin(), list.end(), order + 1, orderedBefore) - list.begin());
    }
  }
}

void World::runFrame(double realFrameTime) {
  time_.beginFrame(realFrameTime);
  runPendingInitialise();
  const StepPlan plan = planner_.plan(time_.deltaTime());
  stepsLastFrame_ = plan.steps;
  stepFraction_ = plan.fraction;
  for (int step = 0; step < stepsLastFrame_; ++step) {
    time_.setInPhysicsStep(true);
    runPendingInitialise();
    runPass(activeStepping_, &Behaviour::physicsStep);
    if (physicsHook_) physicsHook_->simulate(Time::kFixedStep);
    time_.setInPhysicsStep(false);
  }
  runPendingInitialise();
  runPass(activeFraming_, &Behaviour::frame);
  if (input().buttonDown(kSkipButton)) routines_.skipWaits();
  routines_.resumeDue();
  runPass(activeLateFraming_, &Behaviour::lateFrame);
  endOfFrame();
}

void World::endOfFrame() {
  // Index loops: destroyed() hooks may queue more destruction.
  for (std::size_t i = 0; i < behaviourDestroyQueue_.size(); ++i)
    if (Behaviour* b = behaviourDestroyQueue_[i].get()) destroyBehaviourNow(*b);
  behaviourDestroyQueue_.clear();
  for (std::size_t i = 0; i < destroyQueue_.size(); ++i)
    if (SceneObject* o = destroyQueue_[i].get()) destroyNow(*o);
  destroyQueue_.clear();

  scenes_->endOfFrame();

  for (auto& [type, service] : services_)
    service->endOfFrame(*this);
  // Only after a destruction: a frame that destroyed nothing walks no list of every behaviour.
  if (behaviourSlotsFreed_) compactBehaviours();
}

void World::compactBehaviours() {
  std::size_t kept = 0;
  for (Behaviour* b : behaviours_)
    if (b) {
      b->slot_ = kept;
      behaviours_[kept++] = b;
    }
  behaviours_.resize(kept);
  behaviourSlotsFreed_ = false;
}

SceneObject* World::find(std::string_view nameOrPath) const {
  if (nameOrPath.empty()) return nullptr;
  if (nameOrPath.find('/') != std::string_view::npos) {
    SceneObject* found = findPath(nameOrPath);
    // findPath() also returns inactive objects, so the whole chain up to the root is checked here.
    for (SceneObject* o = found; o; o = o->parent())
      if (!o->activeSelf()) return nullptr;
    return found && found->activeInHierarchy() ? found : nullptr;
  }
  // Depth-first, in hierarchy order, active objects only.
  std::vector<SceneObject*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
    stack.push_back(it->get());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    // Skipping an object here also skips its subtree, as its children are not yet on the stack.
    if (!o->activeInHierarchy() || o->destroyQueued()) continue;
    if (o->name() == nameOrPath) return o;
    // Children are pushed last to first so that the first is popped next, which keeps hierarchy
    // order.
    for (std::size_t i = o->childCount(); i-- > 0;)
      stack.push_back(&o->child(i));
  }
  return nullptr;
}

SceneObject* World::findPath(std::string_view path) const {
  while (!path.empty() && path.front() == '/')
    path.remove_prefix(1);
  const std::size_t slash = path.find('/');
  // "/Canvas/Panel" gives the root name "Canvas" and leaves "Panel" for findChild(); without a
  // slash the whole path is the root name.
  const std::string_view rootName = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->name() != rootName || root->destroyQueued()) continue;
    if (slash == std::string_view::npos) return root.get();
    // Roots may share a name, so a failed child lookup moves on to the next root of that name.
    if (SceneObject* found = root->findChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void World::destroy(SceneObject& object) {
  if (object.destroyQueued_) return;
  // The flag makes repeated calls harmless and hides the object from find() and findPath() while
  // it waits in the queue.
  object.destroyQueued_ = true;
  destroyQueue_.push_back(object.ref());
}

void World::destroy(Behaviour& behaviour) {
  if (behaviour.destroyQueued_) return;
  behaviour.destroyQueued_ = true;
  behaviourDestroyQueue_.push_back(Ref<Behaviour>(&behaviour));
}

// The whole tree around the object is kept, not just the object. The first root marked wins;
// marking it again is accepted.
void World::keepAcrossLoads(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parent())
    root = root->parent();
  if (SceneObject* existing = survivor_.get(); existing && existing != root) {
    log_.writef("Only one object may survive scene loads; \"{}\" already does, \"{}\" will not",
                existing->name(), root->name());
    return;
  }
  survivor_ = root;
}

void World::clearScene() {
  SceneObject* keep = survivor_.get();
  // Index loop from the end: destroyed() hooks may create or destroy other roots.
  for (std::size_t i = roots_.size(); i-- > 0;) {
    if (i >= roots_.size()) continue;
    SceneObject& root = *roots_[i];
    if (&root == keep) continue;
    destroyNow(root);
  }
  destroyQueue_.clear();
  behaviourDestroyQueue_.clear();
  for (Behaviour* b : pendingInitialise_)
    if (b) b->awaitingInitialise_ = false;
  pendingInitialise_.clear();
  compactBehaviours();
}

void World::destroyNow(SceneObject& object) {
  takeDown(object);  // the returned owner destroys the object here
}

std::unique_ptr<SceneObject> World::takeDown(SceneObject& object) {
  if (object.activeInHierarchy_) {
    object.destroyQueued_ = true;
    object.refreshActiveInHierarchy(false);
  }
  object.destroyQueued_ = true;
  callDestroyed(object);
  release(object);
  return detach(object);
}

SceneObject& World::replaceNow(SceneObject& live, std::unique_ptr<SceneObject> replacement) {
  SceneObject* parent = live.parent_;
  auto& siblings = parent ? parent->children_ : roots_;
  const auto place = std::find_if(siblings.begin(), siblings.end(),
                                  [&live](const auto& o) { return o.get() == &live; });
  const auto index = static_cast<std::size_t>(place - siblings.begin());
  std::unique_ptr<SceneObject> old = takeDown(live);
  // The old part's own hooks ran with its handles as they were; the handles move over after.
  if (old) handOver(*old, *replacement);
  SceneObject& added = *replacement;
  added.parent_ = parent;
  added.transform_.parentChanged();
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())),
                  std::move(replacement));
  goLive(added);
  ++replacements_;
  return added;
}

void World::handOver(SceneObject& from, SceneObject& to) {
  handles_->redirect(from.handle_.index, to.handle_.index);
  // The n-th behaviour of a type goes to the n-th of that type, the n-th child of a name to the
  // n-th child of that name.
  for (std::size_t i = 0; i < from.components_.size(); ++i) {
    const Behaviour* b = from.components_[i].get();
    const std::type_info& type = typeid(*b);
    std::size_t nth = 0;
    for (std::size_t j = 0; j < i; ++j) {
      const Behaviour* earlier = from.components_[j].get();
      if (typeid(*earlier) == type) ++nth;
    }
    for (const auto& owned : to.components_) {
      const Behaviour* candidate = owned.get();
      if (typeid(*candidate) != type) continue;
      if (nth == 0) {
        handles_->redirect(b->handle_.index, candidate->handle_.index);
        break;
      }
      --nth;
    }
  }
  for (std::size_t i = 0; i < from.children_.size(); ++i) {
    SceneObject& child = *from.children_[i];
    std::size_t nth = 0;
    for (std::size_t j = 0; j < i; ++j)
      if (from.children_[j]->name_ == child.name_) ++nth;
    for (const auto& candidate : to.children_) {
      if (candidate->name_ != child.name_) continue;
      if (nth == 0) {
        handOver(child, *candidate);
        break;
      }
      --nth;
    }
  }
}

std::unique_ptr<SceneObject> World::takeStaged(std::vector<std::unique_ptr<SceneObject>>& roots,
                                               SceneObject& part) {
  auto& siblings = part.parent_ ? part.parent_->children_ : roots;
  const auto it = std::find_if(siblings.begin(), siblings.end(),
                               [&part](const auto& o) { return o.get() == &part; });
  if (it == siblings.end()) return nullptr;
  std::unique_ptr<SceneObject> owned = std::move(*it);
  siblings.erase(it);
  owned->parent_ = nullptr;
  owned->transform_.parentChanged();
  return owned;
}

void World::callDestroyed(SceneObject& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Behaviour& b = *object.components_[i];
    // A behaviour whose created() never ran, because its object was never active, gets no
    // destroyed() either.
    if (b.createdCalled_ && !b.destroyedCalled_) {
      b.destroyedCalled_ = true;
      b.destroyed();
    }
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i)
    callDestroyed(*object.children_[i]);
}

void World::release(SceneObject& object) {
  for (auto& c : object.components_)
    releaseBehaviour(*c);
  for (auto& child : object.children_)
    release(*child);
  object.live_ = false;
}

void World::releaseBehaviour(Behaviour& b) {
  routines_.stopAll(b);
  routines_.cancelCalls(b);
  unlistBehaviour(b);
  // By its place, not by a search: a scene of thousands is torn down in linear time.
  if (enlisted(b)) {
    behaviours_[b.slot_] = nullptr;
    behaviourSlotsFreed_ = true;
  }
  if (b.awaitingInitialise_) {
    b.awaitingInitialise_ = false;
    std::replace(pendingInitialise_.begin(), pendingInitialise_.end(), &b,
                 static_cast<Behaviour*>(nullptr));
  }
}

void World::destroyBehaviourNow(Behaviour& b) {
  SceneObject& object = b.object();
  deactivateBehaviour(b, true);
  if (b.createdCalled_ && !b.destroyedCalled_) {
    b.destroyedCalled_ = true;
    b.destroyed();
  }
  // Must come before the erase below, which frees the behaviour while the world's lists would
  // still point to it.
  releaseBehaviour(b);
  std::erase_if(object.components_, [&b](const auto& c) { return c.get() == &b; });
}

std::unique_ptr<SceneObject> World::detach(SceneObject& object) {
  auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
  // From the end: a scene is cleared from its last root back, so each is found at once.
  auto it = std::find_if(siblings.rbegin(), siblings.rend(),
                         [&object](const auto& o) { return o.get() == &object; });
  if (it == siblings.rend()) return nullptr;
  std::unique_ptr<SceneObject> owned = std::move(*it);
  siblings.erase(std::next(it).base());
  return owned;
}

}  // namespace aloft
