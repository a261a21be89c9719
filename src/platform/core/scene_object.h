#pragma once
// A scene object: name, tag, its own active flag, a parent, ordered children, a transform and the
// behaviours it owns. It is active in the hierarchy when it and all its ancestors are active.
// Parents own their children; the world owns the roots.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/transform.h"

namespace aloft {

class World;

class SceneObject {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Takes effect at once: the objects whose state changes get their activation or deactivation
  // calls now, parents before children.
  void setActive(bool active);

  SceneObject* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  SceneObject& child(std::size_t index) const { return *children_[index]; }
  // The child at a path of names separated by '/', inactive ones included; null when absent.
  SceneObject* findChild(std::string_view path) const;
  // Moves this object under `parent` (null: to the roots). Keeps its world pose when asked.
  void setParent(SceneObject* parent, bool keepWorldPose = true);
  bool isDescendantOf(const SceneObject& ancestor) const;
  std::string path() const;  // "/Root/Child"

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    owned->hooks_ = Behaviour::hooksOf<T>();
    T& added = *owned;
    attach(std::move(owned));
    return added;
  }
  Behaviour& addComponent(std::unique_ptr<Behaviour> behaviour);

  template <class T>
  T* component() const {
    for (const auto& c : components_)
      if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->destroyQueued()) return typed;
    return nullptr;
  }
  template <class T>
  T* componentInChildren(bool includeInactive = false) const;
  template <class T>
  void componentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* componentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* c = o->component<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }

  // Queues this object and its children for destruction at the end of the frame.
  void destroy();
  bool destroyQueued() const { return destroyQueued_; }

  World& world() const { return *world_; }
  const HandleId& handleId() const { return handle_; }
  Ref<SceneObject> ref() { return Ref<SceneObject>(this); }

 private:
  friend class World;
  friend class SceneBuild;
  friend class SceneManager;
  friend class Behaviour;
  void attach(std::unique_ptr<Behaviour> behaviour);
  void refreshActiveInHierarchy(bool parentActive);

  World* world_;
  HandleId handle_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // false until the object joins a live scene
  bool live_ = false;               // part of the running scene (not staged by the loader)
  bool destroyQueued_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Behaviour>> components_;
  Transform transform_;
};

// Activates or deactivates the object a handle points to; a handle whose object is gone is skipped.
inline void setActive(const Ref<SceneObject>& object, bool active) {
  if (SceneObject* o = object.get()) o->setActive(active);
}

template <class T>
T* SceneObject::componentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_ && live_) return nullptr;
  if (T* c = component<T>()) return c;
  for (const auto& child : children_)
    if (T* c = child->componentInChildren<T>(includeInactive)) return c;
  return nullptr;
}

template <class T>
void SceneObject::componentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_ && live_) return;
  for (const auto& c : components_)
    if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
  for (const auto& child : children_)
    child->componentsInChildren<T>(out, includeInactive);
}

}  // namespace aloft
