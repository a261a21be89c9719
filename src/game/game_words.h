#pragma once
// The game's own words that the runtime shows or looks for: the names of its panels' back buttons
// (what Esc, Backspace and pad B press) and the progress notice, which speaks of coins and levels.

namespace aloft {

class TypeRegistry;

void addGameWords(TypeRegistry& registry);

}  // namespace aloft
