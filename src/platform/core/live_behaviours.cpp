/*
 * Looks up LiveBehaviours as a service of the given world.
 */
#include "platform/core/live_behaviours.h"

#include "platform/core/world.h"

namespace aloft {

LiveBehaviours& LiveBehaviours::of(World& world) {
  return world.service<LiveBehaviours>();
}

}  // namespace aloft
