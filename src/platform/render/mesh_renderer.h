#pragma once
// Draws one procedural mesh at its object's transform with a material. Behaviours swap `material`
// while the game runs (the hangar's looks, for instance).

#include "platform/core/type_registry.h"
#include "platform/render/drawables.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace aloft {

class MeshRenderer : public Behaviour {
 public:
  static void describe(TypeBuilder<MeshRenderer>& type);

  MeshShape mesh;  // the cube unless set
  Material material;

  void activated() override;
  void deactivated() override;

 private:
  friend class Drawables;
  Drawables::Slot drawSlot_;
};

}  // namespace aloft
