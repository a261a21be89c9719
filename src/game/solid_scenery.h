#pragma once
// Makes the scenery below its object solid where it shows: every ground, rock, mountain, mesa,
// building and post drawn there gets a collider of its own drawn triangles (MeshCollider), so an
// aircraft that flies into it meets it instead of passing through. What is not scenery keeps its
// own rules: an object with a collider or a body of its own, or a tagged one (a checkpoint, a
// bomb), is left alone with everything below it; trees, balloons, rings and spheres (snow puffs,
// lamps) stay soft, as do things thinner than `thinnest` units across (antennas, poles, sticks).

#include <string>
#include <vector>

#include "platform/core/type_registry.h"

namespace aloft {

class SolidScenery : public Behaviour {
 public:
  static void describe(TypeBuilder<SolidScenery>& type);

  std::vector<std::string> meshes{"terrain",  "building", "cube",      "cone",     "cylinder",
                                  "mountain", "summit",   "snow hill", "snowfield"};
  float thinnest = 2.0f;  // units, across the object's two narrowest drawn axes

  void created() override;
  // Makes what is drawn below `part` solid too: a part of this scenery rebuilt after it was
  // created (a level reloaded in place).
  void cover(SceneObject& part) { makeSolid(part); }

 private:
  void makeSolid(SceneObject& object);
  bool solidShape(const SceneObject& object) const;
};

}  // namespace aloft
