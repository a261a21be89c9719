/*
 * Repairs the stored level index if needed, then loads the configured scene at normal speed.
 */
#include "menus/career_continue.h"

#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/store/store.h"
#include "progress/keys.h"

namespace aloft {

void CareerContinue::describe(TypeBuilder<CareerContinue>& type) {
  type.field("levelCount", &CareerContinue::levelCount);
  type.field("scene", &CareerContinue::scene);
  type.operation("Play", &CareerContinue::Play);
}

void CareerContinue::Play() {
  Store& store = world().store();
  const int index = store.readInt(keys::kCurrentLvlIndex);
  // With levelCount 15 the indices 0 to 14 stand; 15 or -1 becomes 0, written before the scene
  // loads.
  if (index < 0 || index >= levelCount) store.writeInt(keys::kCurrentLvlIndex, 0);
  world().time().setTimeScale(1.0);
  world().scenes().load(scene);
}

}  // namespace aloft
