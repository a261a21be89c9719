#include "platform/render/drawables.h"

#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"

namespace aloft {

Drawables::Drawables() {
  // Room for a busy scene's lists, so things switched on in flight (a pickup's effect) do not
  // grow them.
  cameras_.reserve(16);
  lights_.reserve(16);
  meshes_.reserve(1024);
  particleEffects_.reserve(64);
}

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
