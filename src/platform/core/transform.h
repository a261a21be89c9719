#pragma once
// Position, rotation and scale of a scene object relative to its parent. World values are derived
// by walking the parents. Axes: +X right, +Y up, +Z forward (a left-handed frame; the renderer
// mirrors Z). Euler angles are degrees, applied Z first, then X, then Y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace aloft {

class SceneObject;

glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& rotation);  // each angle in [0, 360)

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}

  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& p) { localPosition_ = p; }
  void setLocalRotation(const glm::quat& r) { localRotation_ = glm::normalize(r); }
  void setLocalScale(const glm::vec3& s) { localScale_ = s; }
  glm::vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalEulerAngles(const glm::vec3& degrees) { localRotation_ = quatFromEuler(degrees); }

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void setPosition(const glm::vec3& world);
  void setRotation(const glm::quat& world);
  glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  void setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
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

 private:
  SceneObject* owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
};

// Rotation whose forward (+Z) points along `direction` with its up as close to `up` as possible.
glm::quat lookRotation(const glm::vec3& direction, const glm::vec3& up = {0, 1, 0});

}  // namespace aloft
