/*
 * Binds each rendering component class to the name it is registered under.
 */
#include "platform/render/render_types.h"

#include "platform/core/type_registry.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/render/path_animation.h"
#include "platform/render/render_settings.h"

namespace aloft {

// The strings are separate from the class names, so renaming a class need not change the name that
// scene files use.
void registerRenderTypes(TypeRegistry& registry) {
  registry.add<Camera>("Camera");
  registry.add<Light>("Light");
  registry.add<MeshRenderer>("MeshRenderer");
  registry.add<Sky>("Sky");
  registry.add<ParticleEffect>("ParticleEffect");
  registry.add<Animator>("Animator");
  registry.add<PathAnimation>("PathAnimation");
}

}  // namespace aloft
