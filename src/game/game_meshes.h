#pragma once
// The game's mesh shapes: the aircraft, its parts and the scenery, each about a metre across
// (the object's scale sizes it).

namespace aloft {

class MeshShapes;

void addGameMeshes(MeshShapes& shapes);

// Height of the "terrain" shape at model-space (x, z) in [-0.5, 0.5]; the mesh follows it.
float terrainHeight(float x, float z);

}  // namespace aloft
