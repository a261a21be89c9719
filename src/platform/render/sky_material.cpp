/*
 * Maps the keys of a scene file's sky object onto the fields of SkyMaterial through one chained
 * ObjectReader, whose finish() supplies the result for the object as a whole.
 */
#include "platform/render/sky_material.h"

#include <algorithm>
#include <cmath>

#include "platform/core/field_helpers.h"

namespace aloft {

bool FieldCodec<SkyMaterial>::read(const Json& j, SkyMaterial& out, LoadContext& ctx) {
  ObjectReader reader(j, ctx);
  reader.member("zenith", out.zenith)
      .member("horizon", out.horizon)
      .member("ground", out.ground)
      .member("sunDirection", out.sunDirection)
      .member("sunColor", out.sunColor)
      .member("sunSize", out.sunSize)
      .member("fogColor", out.fogColor)
      .member("fogStart", out.fogStart)
      .member("fogEnd", out.fogEnd)
      .member("ambient", out.ambient);
  return reader.finish();
}

}  // namespace aloft
