/*
 * Builds the key for one aircraft by appending its index in decimal to a prefix.
 */
#include "progress/keys.h"

#include <fmt/format.h>

#include "platform/core/assertion.h"

namespace aloft::keys {

namespace {

std::string composed(std::string_view prefix, int index) {
  // Checked before the cast below, which would turn -1 into 4294967295.
  ALOFT_ASSERT(index >= 0, "hangar indices are never negative");
  return fmt::format("{}{}", prefix, static_cast<unsigned>(index));
}

}  // namespace

std::string boughtAirplane(int index) {
  return composed(kBoughtAirplanePrefix, index);
}

std::string boughtHelicopter(int index) {
  return composed(kBoughtHelicopterPrefix, index);
}

}  // namespace aloft::keys
