#pragma once
// Where a level's course goes next: the children of the level's "Route" object are its gates in
// flying order (rings, balloons, the finish), then the level's own "Finish" child where it has one
// (a lesson's; a Rescue mission's, whose finish volume floats above its site), with the pickups of
// the level's "Supplies" (Rescue's crates) taken where they come along the way. A gate counts as
// passed once the aircraft is beyond the plane through it, across the line from the gate before, or
// once it is gone (a popped balloon, a collected checkpoint). The autopilot steers by it and the
// guide arrow points by it.

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <vector>

#include "missions/mode_manager.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace aloft {

// The level layout the mode shows now, or null.
SceneObject* activeLevel(const ModeManager::Screens& screens);

class RouteProgress {
 public:
  // Starts over on `level`'s route, from an aircraft at `start`. False when it has no Route.
  bool follow(SceneObject& level, const glm::vec3& start);
  // False too once the scene's layout was rebuilt in place since: the gates may have moved.
  bool following(const SceneObject* level) const {
    return level && level_.get() == level && level->world().replacements() == replacements_;
  }

  // The next gate's position for an aircraft at `position`; none once every gate is passed.
  std::optional<glm::vec3> next(const glm::vec3& position);
  std::optional<glm::vec3> last() const;

 private:
  void takeOnTheWay(SceneObject& pickups);

  Ref<SceneObject> level_;
  std::vector<Ref<SceneObject>> gates_;
  std::vector<glm::vec3> points_;
  std::size_t next_ = 0;
  glm::vec3 start_{0.0f};
  std::uint64_t replacements_ = 0;  // the world's rebuilds in place when the route was read
};

}  // namespace aloft
