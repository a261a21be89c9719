/*
 * Implements the object tree: ownership of children and behaviours, the active state passed down
 * from parent to child, path lookup and moves between parents. An object starts outside the live
 * scene, where changes to its flags, parent or components are only recorded. Once live_ is set,
 * the same calls also tell the world at once, through refreshActiveInHierarchy() and
 * registerBehaviour().
 */
#include "platform/core/scene_object.h"

#include <algorithm>

#include "platform/core/assertion.h"
#include "platform/core/world.h"

namespace aloft {

SceneObject::SceneObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {
  handle_.table = world.handleTable();
  handle_.index = handle_.table->acquire(this, nullptr);
  handle_.generation = handle_.table->slot(handle_.index).generation;
}

SceneObject::~SceneObject() {
  // Children and behaviours go first, while this object's transform and handle still exist; left
  // to member order, transform_ would be destroyed before them.
  children_.clear();
  components_.clear();
  // The slot is released only while it still names this object, so a slot that has passed to
  // another object is left alone.
  if (handle_.table && handle_.table->slot(handle_.index).object == this)
    handle_.table->release(handle_.index);
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (!live_) return;
  refreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::refreshActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_ && !destroyQueued_;
  // With no change here the children's result cannot change either, so the whole branch is
  // skipped: activating a parent does not reach below a child that is itself switched off.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now) {
    world_->becameActive(*this);
  } else {
    world_->becameInactive(*this);
  }
  // Index loop: a hook may add or remove children while this runs.
  for (std::size_t i = 0; i < children_.size(); ++i)
    children_[i]->refreshActiveInHierarchy(activeInHierarchy_);
}

SceneObject* SceneObject::findChild(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty() && current) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    // For "A/B" the name is "A" and "B" remains; the last name leaves an empty path, which ends
    // the loop. An empty path yields this object, and ".." above a root yields null.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      current = current->parent_;
      continue;
    }
    const SceneObject* next = nullptr;
    for (const auto& child : current->children_)
      if (child->name_ == name && !child->destroyQueued_) {
        next = child.get();
        break;
      }
    current = next;
  }
  return const_cast<SceneObject*>(current);
}

bool SceneObject::isDescendantOf(const SceneObject& ancestor) const {
  for (const SceneObject* o = parent_; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

std::string SceneObject::path() const {
  std::string result = parent_ ? parent_->path() : std::string();
  return result + "/" + name_;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  const bool cycle = parent && (parent == this || parent->isDescendantOf(*this));
  ALOFT_ASSERT(!cycle, "an object cannot become its own descendant");
  if (cycle) return;  // a release build keeps the hierarchy whole
  // The world pose is read before the parent changes, since it depends on the parent. Scale is not
  // restored afterwards.
  const glm::vec3 position = transform_.position();
  const glm::quat rotation = transform_.rotation();
  std::unique_ptr<SceneObject> self = world_->detach(*this);
  parent_ = parent;
  transform_.parentChanged();
  if (parent) {
    parent->children_.push_back(std::move(self));
  } else {
    world_->roots_.push_back(std::move(self));
  }
  if (keepWorldPose) {
    transform_.setPosition(position);
    transform_.setRotation(rotation);
  }
  if (live_) refreshActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

Behaviour& SceneObject::addComponent(std::unique_ptr<Behaviour> behaviour) {
  Behaviour& added = *behaviour;
  attach(std::move(behaviour));
  return added;
}

void SceneObject::attach(std::unique_ptr<Behaviour> behaviour) {
  Behaviour& b = *behaviour;
  b.object_ = this;
  b.handle_.table = handle_.table;
  b.handle_.index = b.handle_.table->acquire(this, &b);
  b.handle_.generation = b.handle_.table->slot(b.handle_.index).generation;
  components_.push_back(std::move(behaviour));
  // Comes last, so the world receives a behaviour that already has its owner, its handle and its
  // place in components_.
  if (live_) world_->registerBehaviour(*this, b);
}

void SceneObject::destroy() {
  world_->destroy(*this);
}

}  // namespace aloft
