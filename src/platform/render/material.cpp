/*
 * Reads a material from either a bare colour or an object.
 */
#include "platform/render/material.h"

#include "platform/core/field_helpers.h"

namespace aloft {

bool FieldCodec<Material>::read(const Json& j, Material& out, LoadContext& ctx) {
  if (j.is_string() || j.is_array()) return FieldCodec<glm::vec4>::read(j, out.color, ctx);
  // Starts from the current emissive so an omitted member keeps it; the alpha read with it is
  // dropped.
  glm::vec4 emissive(out.emissive, 1.0f);
  ObjectReader reader(j, ctx);
  reader.member("color", out.color).member("emissive", emissive).member("opacity", out.opacity);
  out.emissive = glm::vec3(emissive);
  return reader.finish();
}

}  // namespace aloft
