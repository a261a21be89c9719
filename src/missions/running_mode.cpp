/*
 * Finds the world's live ModeFlow and returns it as a ModeManager pointer.
 */
#include "missions/running_mode.h"

#include "missions/mode_flow.h"
#include "platform/core/live_behaviours.h"

namespace aloft {

ModeManager* runningMode(World& world) {
  return live<ModeFlow>(world);
}

}  // namespace aloft
