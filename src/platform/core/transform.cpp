/*
 * Keeps each object's local pose and its cached world values in step. Setters, including those
 * given world values, write only local fields and then call changed(), which marks the subtree
 * stale. The next read goes through world() to refresh(), which asks the parent for its world
 * values first, so the work climbs only to the nearest fresh ancestor. The inverse matrix has its
 * own stale flag and is computed only on request.
 */
#include "platform/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>

#include "platform/core/scene_object.h"

namespace aloft {

glm::quat quatFromEuler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

namespace {
float wrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which must become 0.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

glm::vec3 eulerFromQuat(const glm::quat& q) {
  // Inverse of qy * qx * qz: read the angles off the rotation matrix.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]; with R = Ry Rx Rz, R[1][2] (row 2, col 1) = -sin(x).
  const float sx = -m[2][1];
  float x, y, z;
  // Near the poles cos(x) vanishes, leaving both atan2 calls below without usable arguments.
  if (std::abs(sx) < 0.9999999f) {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Nose straight up or down: yaw and roll turn about the same axis; keep it all in yaw.
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    // At x = 90, yaw 30 with roll 10 comes back as yaw 20, roll 0: the same rotation.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

glm::quat lookRotation(const glm::vec3& direction, const glm::vec3& up) {
  const float length = glm::length(direction);
  if (length < 1e-6f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 f = direction / length;
  glm::vec3 r = glm::cross(up, f);
  // `up` is parallel to the direction, so +Z stands in; if that is parallel too, +X becomes the
  // right axis.
  if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
  if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
  r = glm::normalize(r);
  const glm::vec3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

void Transform::changed() {
  ++version_;
  if (watcher_) watcher_->moved(*owner_);
  // An already stale transform has still counted and reported its own move; its inverse is stale
  // as well.
  if (stale_) return;
  stale_ = true;
  toLocalStale_ = true;
  for (std::size_t i = 0; i < owner_->childCount(); ++i)
    owner_->child(i).transform().changed();
}

void Transform::refresh() const {
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                          glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
  if (const SceneObject* parent = owner_->parent()) {
    const WorldValues& above = parent->transform().world();
    world_.toWorld = above.toWorld * local;
    world_.position = glm::vec3(above.toWorld * glm::vec4(localPosition_, 1.0f));
    world_.rotation = above.rotation * localRotation_;
    // A per-axis product that ignores rotation; only the matrix holds the skew of a turned child
    // under uneven scale.
    world_.scale = above.scale * localScale_;
  } else {
    world_.toWorld = local;
    world_.position = localPosition_;
    world_.rotation = localRotation_;
    world_.scale = localScale_;
  }
  stale_ = false;
}

glm::mat4 Transform::worldToLocal() const {
  // world() must come first, since it may rebuild the matrix to be inverted.
  const glm::mat4& toWorld = world().toWorld;
  if (toLocalStale_) {
    toLocal_ = glm::inverse(toWorld);
    toLocalStale_ = false;
  }
  return toLocal_;
}

// Under an unrotated parent at x = 10 with scale 2, world x = 14 is stored as local x = 2.
void Transform::setPosition(const glm::vec3& world) {
  if (const SceneObject* parent = owner_->parent())
    localPosition_ = parent->transform().inverseTransformPoint(world);
  else
    localPosition_ = world;
  changed();
}

void Transform::setRotation(const glm::quat& world) {
  if (const SceneObject* parent = owner_->parent())
    localRotation_ = glm::normalize(glm::inverse(parent->transform().rotation()) * world);
  else
    localRotation_ = glm::normalize(world);
  changed();
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

// A target at the object's own position resets its world rotation to identity.
void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  setRotation(lookRotation(target - position(), worldUp));
}

}  // namespace aloft
