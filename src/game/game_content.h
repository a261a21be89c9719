#pragma once
// The game's content that scene files name: mesh shapes, particle presets and clip recipes.

namespace aloft {

class TypeRegistry;

void registerGameContent(TypeRegistry& registry);

}  // namespace aloft
