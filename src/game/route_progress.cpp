/*
 * Turns a level's layout into an ordered list of points and moves an index along it as the
 * aircraft flies. follow comes first: it reads the gates and the finish, then works the pickups in
 * by their distance along the course. next moves the index past what is gone or behind, and only
 * forward until follow resets it. gates_ and points_ run in parallel, so an insertion into one
 * needs the same in the other.
 */
#include "game/route_progress.h"

#include <algorithm>
#include <cmath>

#include "missions/rescue_finish.h"

namespace aloft {

namespace {

// How far along the polyline `line` the point nearest to `p` lies (in units of path length).
float distanceAlong(const std::vector<glm::vec3>& line, const glm::vec3& p) {
  // On the line (0,0,0), (10,0,0), (10,0,10) the point (4,0,3) is 3 from the first leg at t = 0.4
  // and 6 from the second, so the answer is 4.
  float best = 0.0f, bestGap = INFINITY, travelled = 0.0f;
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const glm::vec3 a = line[i], leg = line[i + 1] - a;
    const float length = glm::length(leg);
    // Two points in the same place make a leg of length 0, which would divide by zero.
    const float t =
        length > 0.0f ? std::clamp(glm::dot(p - a, leg) / (length * length), 0.0f, 1.0f) : 0.0f;
    const float gap = glm::length(p - (a + leg * t));
    if (gap < bestGap) {
      bestGap = gap;
      best = travelled + t * length;
    }
    travelled += length;
  }
  return best;
}

// Where to fly to finish: a Rescue finish's volume floats above the site it stands on.
SceneObject& finishGoal(SceneObject& finish) {
  std::vector<RescueFinish*> volumes;
  finish.componentsInChildren<RescueFinish>(volumes, true);
  return volumes.empty() ? finish : volumes.front()->object();
}

}  // namespace

SceneObject* activeLevel(const ModeManager::Screens& screens) {
  if (!screens.levels) return nullptr;
  for (const Ref<SceneObject>& level : *screens.levels)
    if (level && level->activeSelf()) return level.get();
  return nullptr;
}

bool RouteProgress::follow(SceneObject& level, const glm::vec3& start) {
  level_ = level.ref();
  replacements_ = level.world().replacements();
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
  // A lesson's or a Rescue mission's finish stands apart from its gates.
  if (SceneObject* finish = level.findChild("Finish")) {
    SceneObject& goal = finishGoal(*finish);
    gates_.push_back(goal.ref());
    points_.push_back(goal.transform().position());
  }
  if (SceneObject* supplies = level.findChild("Supplies")) takeOnTheWay(*supplies);
  return true;
}

void RouteProgress::takeOnTheWay(SceneObject& pickups) {
  std::vector<glm::vec3> line{start_};
  line.insert(line.end(), points_.begin(), points_.end());
  std::vector<float> along;
  // along[0] belongs to the start, so along[k + 1] goes with points_[k].
  for (const glm::vec3& p : line)
    along.push_back(distanceAlong(line, p));
  for (std::size_t i = 0; i < pickups.childCount(); ++i) {
    SceneObject& pickup = pickups.child(i);
    const glm::vec3 at = pickup.transform().position();
    const float where = distanceAlong(line, at);
    // Before the first gate further along than the pickup.
    std::size_t k = 0;
    while (k < points_.size() && along[k + 1] <= where)
      ++k;
    gates_.insert(gates_.begin() + static_cast<std::ptrdiff_t>(k), pickup.ref());
    points_.insert(points_.begin() + static_cast<std::ptrdiff_t>(k), at);
    // Keeps the distances sorted with the new point among them, so the next pickup is placed
    // against this one too.
    along.insert(along.begin() + static_cast<std::ptrdiff_t>(k + 1), where);
  }
}

std::optional<glm::vec3> RouteProgress::next(const glm::vec3& position) {
  while (next_ < points_.size()) {
    const glm::vec3 gate = points_[next_];
    const glm::vec3 from = next_ == 0 ? start_ : points_[next_ - 1];
    glm::vec3 along = gate - from;
    // Without height the plane through the gate is vertical, so flying over or under it also
    // counts as passing.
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
