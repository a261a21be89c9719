#pragma once
// The game's icons: coins, stars, the menu and flight-screen symbols, drawn from a few parts each.

namespace aloft {

class IconShapes;

void addGameIcons(IconShapes& icons);

}  // namespace aloft
