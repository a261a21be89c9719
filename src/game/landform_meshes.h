#pragma once
// The mountain country's shapes, each a height field over a unit square with its colours worked
// out per vertex from height and slope, so snow reads as hills under any light:
//   "mountain"   a peak with ridges and gullies running down from it, rock below a ragged snow line
//   "summit"     the same with a flat top (0.3 of its radius across) for a landing site at height 1
//   "snow hill"  a rounded drift, its lee slopes and hollows in blue-grey shade
//   "snowfield"  flat ground of snow in wide drifts of light and shade
// Mountain and summit rise from 0 at their round base (radius 0.5) to 1, never above the cone of
// the same size (1 - 2r), nor the hill above its half-sphere, so they can take those shapes' place.

namespace aloft {

class MeshShapes;

void addLandformMeshes(MeshShapes& shapes);

// Heights of the shapes at model-space (x, z) in [-0.5, 0.5], as the meshes follow them.
float mountainHeight(float x, float z);
float summitHeight(float x, float z);
float snowHillHeight(float x, float z);

}  // namespace aloft
