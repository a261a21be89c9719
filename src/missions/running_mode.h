#pragma once
// The mode manager of the running scene, as the triggers, the level timer and the tutorial hint
// find it: the first whose `instance` is set, in the order Career (`CareerManager`), Survival
// (`SurvivalManager`), Rescue (`RescueManager`). A new mode adds its manager to the list in
// running_mode.cpp and nowhere else.

namespace aloft {

class ModeManager;

// Null when no mode manager runs (a menu, a fixture scene).
ModeManager* runningMode();

}  // namespace aloft
