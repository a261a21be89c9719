#pragma once
// What the player can read and press right now, as one line of JSON (--dump-ui; bug reports and
// tests): {"ui": [{"path": "/Canvas/Coins", "text": "120"}, {"path": "/Canvas/Play", "button":
// true}, ...]} lists every active text with its string and every active, interactable button, in
// hierarchy order; "notice" holds the runtime's own line over everything while one shows
// (progress not being kept).

#include <string>

namespace aloft {

class World;

std::string uiAsJsonLine(const World& world);

}  // namespace aloft
