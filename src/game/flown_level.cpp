/*
 * Tells how far the player has got through the running level by watching its checkpoint objects
 * disappear. find() comes first for a new level: it clears everything kept from the last one and
 * picks the level by its stored index. If it finds none, update() counts nothing. update() belongs
 * after each frame, while the aircraft and the time are looked up when asked for.
 */
#include "game/flown_level.h"

#include "missions/mode_manager.h"
#include "missions/running_mode.h"
#include "missions/timer.h"
#include "platform/core/live_behaviours.h"
#include "platform/store/store.h"

namespace aloft {

void FlownLevel::find(World& world) {
  *this = FlownLevel();
  ModeManager* mode = runningMode(world);
  if (!mode) return;
  const ModeManager::Screens screens = mode->screens();
  if (!screens.levels || screens.levelIndexKey.empty()) return;
  const int index = world.store().readInt(screens.levelIndexKey);
  if (index < 0 || index >= static_cast<int>(screens.levels->size())) return;
  SceneObject* level = (*screens.levels)[index].get();
  if (!level) return;
  found_ = true;
  if (SceneObject* route = level->findChild("Route"))
    for (std::size_t i = 0; i < route->childCount(); ++i)
      if (route->child(i).compareTag("Checkpoint")) checkpoints_.push_back(route->child(i).ref());
  // One flag per checkpoint, so update() counts each just once even if its object comes back into
  // sight.
  gone_.assign(checkpoints_.size(), false);
}

AeroplaneController* FlownLevel::aircraft(World& world) {
  if (AeroplaneController* held = aircraft_.get(); held && held->isActiveAndEnabled()) return held;
  aircraft_ = {};
  for (Behaviour* b : world.activeBehaviours())
    if (auto* plane = dynamic_cast<AeroplaneController*>(b); plane && plane->isActiveAndEnabled()) {
      aircraft_ = plane;
      break;
    }
  return aircraft_.get();
}

std::optional<float> FlownLevel::time(World& world) const {
  const Timer* timer = live<Timer>(world);
  if (!timer || timer->gameOver || timer->timeSpent <= 0.0f) return std::nullopt;
  return timer->timeSpent;
}

std::size_t FlownLevel::update(World& world) {
  if (!found_) return 0;
  // An ending may hide the whole level; what it hides was not flown through.
  if (const ModeManager* mode = runningMode(world); !mode || mode->levelEnded()) return 0;
  std::size_t newly = 0;
  for (std::size_t i = 0; i < checkpoints_.size(); ++i) {
    if (gone_[i]) continue;
    const SceneObject* checkpoint = checkpoints_[i].get();
    // A checkpoint whose reference has become empty counts as passed, like one hidden by itself or
    // through a parent.
    if (checkpoint && checkpoint->activeInHierarchy()) continue;
    gone_[i] = true;
    ++newly;
  }
  passed_ += newly;
  return newly;
}

}  // namespace aloft
