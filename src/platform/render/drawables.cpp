#include "platform/render/drawables.h"

#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"

namespace aloft {

Drawables::Slot& Drawables::slotOf(Camera& c) {
  return c.drawSlot_;
}
Drawables::Slot& Drawables::slotOf(Light& l) {
  return l.drawSlot_;
}
Drawables::Slot& Drawables::slotOf(MeshRenderer& m) {
  return m.drawSlot_;
}
Drawables::Slot& Drawables::slotOf(ParticleEffect& p) {
  return p.drawSlot_;
}

Drawables& drawables(World& world) {
  return world.service<Drawables>();
}

}  // namespace aloft
