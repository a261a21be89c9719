#pragma once
// Position, rotation and scale of a scene object relative to its parent. World values are derived
// from the parents' and cached: a change to a local value, or a new parent, marks the object and
// everything below it stale, and the next read of a world value brings it up to date (reading the
// parents' cached values, so the cost does not grow with the depth). Axes: +X right, +Y up, +Z
// forward (a left-handed frame; the renderer mirrors Z). Euler angles are degrees, applied Z first,
// then X, then Y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace aloft {

class SceneObject;

// Told each time an object's world pose may have changed (its version grew): the physics watches
// the objects of its static colliders, so a step looks only at those that moved.
class TransformWatcher {
 public:
  virtual void moved(SceneObject& object) = 0;

 protected:
  ~TransformWatcher() = default;
};

glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& rotation);  // each angle in [0, 360)

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    changed();
  }
  void setLocalRotation(const glm::quat& r) {
    localRotation_ = glm::normalize(r);
    changed();
  }
  void setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    changed();
  }
  glm::vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = quatFromEuler(degrees);
    changed();
  }

  glm::vec3 position() const { return world().position; }
  glm::quat rotation() const { return world().rotation; }
  glm::vec3 lossyScale() const { return world().scale; }
  void setPosition(const glm::vec3& world);
  void setRotation(const glm::quat& world);
  glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  void setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  glm::mat4 localToWorld() const { return world().toWorld; }
  glm::mat4 worldToLocal() const;
  glm::vec3 transformPoint(const glm::vec3& local) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }
  glm::vec3 inverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
  }

  void translate(const glm::vec3& world) { setPosition(position() + world); }
  // Turns about the object's own axes by the given Euler angles in degrees.
  void rotate(const glm::vec3& degrees) {
    setLocalRotation(localRotation_ * quatFromEuler(degrees));
  }
  void lookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

  // Grows whenever the world pose may have changed (this object's or an ancestor's local values,
  // or its parent): a reader that keeps the number it saw knows whether the object moved since.
  std::uint64_t worldVersion() const { return version_; }
  // The owner's parent changed: the world values follow the new one.
  void parentChanged() { changed(); }

  // One watcher at a time, its watches counted: each watch() is undone by one unwatch(), which
  // says whether that was the last.
  void watch(TransformWatcher& watcher) {
    watcher_ = &watcher;
    ++watches_;
  }
  bool unwatch() {
    if (watches_ > 0 && --watches_ == 0) watcher_ = nullptr;
    return watches_ == 0;
  }

 private:
  struct WorldValues {
    glm::mat4 toWorld{1.0f};
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
  };
  // The cached world values, brought up to date first if stale.
  const WorldValues& world() const {
    if (stale_) refresh();
    return world_;
  }
  void refresh() const;
  // Marks this transform and every one below it stale. A stale transform's descendants are all
  // stale too (a value is only refreshed after its parent's), so the walk stops at stale ones.
  void changed();

  SceneObject* owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  std::uint64_t version_ = 0;
  TransformWatcher* watcher_ = nullptr;
  std::uint32_t watches_ = 0;
  mutable WorldValues world_;
  mutable glm::mat4 toLocal_{1.0f};
  mutable bool stale_ = true;
  mutable bool toLocalStale_ = true;
};

// Rotation whose forward (+Z) points along `direction` with its up as close to `up` as possible.
glm::quat lookRotation(const glm::vec3& direction, const glm::vec3& up = {0, 1, 0});

}  // namespace aloft
