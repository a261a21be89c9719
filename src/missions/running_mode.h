#pragma once
// The mode manager of the running scene, as the triggers, the level timer, the tutorial hint and
// the autopilot find it: each mode manager publishes itself as the world's live ModeFlow while it
// runs (mode_flow.h).

namespace aloft {

class ModeManager;
class World;

// Null when no mode manager runs (a menu, a fixture scene).
ModeManager* runningMode(World& world);

}  // namespace aloft
