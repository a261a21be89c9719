/*
 * Keeps each light in the world's light list while it is active, and reads its settings and kind
 * by name.
 */
#include "platform/render/light.h"

#include "platform/core/field_helpers.h"

namespace aloft {

void Light::activated() {
  drawables(world()).add(*this, drawSlot_);
}

void Light::deactivated() {
  // Removal uses the index held in drawSlot_ and then clears it, so repeating the call has no
  // effect.
  drawables(world()).remove(*this, drawSlot_);
}

void Light::describe(TypeBuilder<Light>& type) {
  type.field("kind", &Light::kind);
  type.field("color", &Light::color);
  type.field("intensity", &Light::intensity);
  type.field("range", &Light::range);
}

bool FieldCodec<LightKind>::read(const Json& j, LightKind& out, LoadContext& ctx) {
  static const NamedValues<LightKind> names = {{"directional", LightKind::Directional},
                                               {"point", LightKind::Point}};
  return readNamedValue(j, out, ctx, names);
}

}  // namespace aloft
