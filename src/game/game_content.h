#pragma once
// The game's content that scene files name (mesh shapes, particle presets, clip recipes, icons),
// and its words the runtime shows (game_words.h).

namespace aloft {

class TypeRegistry;

void registerGameContent(TypeRegistry& registry);

}  // namespace aloft
