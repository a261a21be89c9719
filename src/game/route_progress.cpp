#include "game/route_progress.h"

namespace aloft {

SceneObject* activeLevel(const ModeManager::Screens& screens) {
  if (!screens.levels) return nullptr;
  for (const Ref<SceneObject>& level : *screens.levels)
    if (level && level->activeSelf()) return level.get();
  return nullptr;
}

bool RouteProgress::follow(SceneObject& level, const glm::vec3& start) {
  level_ = level.ref();
  gates_.clear();
  points_.clear();
  next_ = 0;
  start_ = start;
  SceneObject* route = level.findChild("Route");
  if (!route) return false;
  for (std::size_t i = 0; i < route->childCount(); ++i) {
    SceneObject& gate = route->child(i);
    gates_.push_back(gate.ref());
    points_.push_back(gate.transform().position());
  }
  // A lesson's finish stands apart from its gates.
  if (SceneObject* finish = level.findChild("Finish")) {
    gates_.push_back(finish->ref());
    points_.push_back(finish->transform().position());
  }
  return true;
}

std::optional<glm::vec3> RouteProgress::next(const glm::vec3& position) {
  while (next_ < points_.size()) {
    const glm::vec3 gate = points_[next_];
    const glm::vec3 from = next_ == 0 ? start_ : points_[next_ - 1];
    glm::vec3 along = gate - from;
    along.y = 0.0f;
    const bool beyond = glm::dot(position - gate, along) > 0.0f;
    if (!gates_[next_] || !gates_[next_]->activeInHierarchy() || beyond) {
      ++next_;
      continue;
    }
    return gate;
  }
  return std::nullopt;
}

std::optional<glm::vec3> RouteProgress::last() const {
  if (points_.empty()) return std::nullopt;
  return points_.back();
}

}  // namespace aloft
