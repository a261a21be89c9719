#pragma once
// Whether the level on show has ended, as the player sees it: its win panel or its fail panel is
// up, in Career, Survival, Rescue or a flight-school lesson. The program's --exit-at-end and
// --benchmark stop there.

namespace aloft {

class World;

enum class LevelEnd { Playing, Won, Failed };

LevelEnd levelEnd(World& world);

}  // namespace aloft
