/*
 * Works out sky colour by direction and fog by distance, and reads both sets of values from one
 * JSON object.
 */
#include "platform/render/sky_material.h"

#include <algorithm>
#include <cmath>

#include "platform/core/field_helpers.h"

namespace aloft {

glm::vec3 SkyMaterial::colourAlong(const glm::vec3& direction) const {
  // `direction` and `sunDirection` must not be zero, as neither could then be normalised.
  const glm::vec3 d = glm::normalize(direction);
  const float up = d.y;
  glm::vec3 colour;
  if (up >= 0.0f) {
    // Most of the change happens near the horizon, as in a real sky.
    const float t = std::pow(up, 0.5f);
    colour = glm::mix(glm::vec3(horizon), glm::vec3(zenith), t);
  } else {
    // The ground colour is complete once `up` reaches -0.25, about 14 degrees below the horizon.
    const float t = std::min(1.0f, -up * 4.0f);
    colour = glm::mix(glm::vec3(horizon), glm::vec3(ground), t);
  }
  const float cosine = glm::dot(d, glm::normalize(sunDirection));
  // Rounding can push the cosine just past 1, where `acos` would return NaN.
  const float angle = std::acos(std::clamp(cosine, -1.0f, 1.0f));
  const float disc = angle < sunSize ? 1.0f : 0.0f;
  const float glow = 0.35f * std::exp(-angle * 6.0f);
  return colour + glm::vec3(sunColor) * (disc + glow);
}

float SkyMaterial::fogAmount(float distance) const {
  // An empty or reversed range becomes a hard edge at `fogEnd`, which also avoids dividing by
  // zero. With the defaults, 1350 m gives 1150 / 2300 = 0.5.
  if (fogEnd <= fogStart) return distance >= fogEnd ? 1.0f : 0.0f;
  return std::clamp((distance - fogStart) / (fogEnd - fogStart), 0.0f, 1.0f);
}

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
