/*
 * Clamps the time, then rounds minutes and remaining seconds down separately: 125.7 s gives 2 and
 * 5, shown as "02:05".
 */
#include "missions/time_format.h"

#include <fmt/format.h>

#include <cmath>

namespace aloft {

std::string formatMinutesSeconds(double seconds) {
  if (!(seconds > 0.0)) seconds = 0.0;  // also catches NaN
  const auto minutes = static_cast<long long>(std::floor(seconds / 60.0));
  const auto rest = static_cast<long long>(std::floor(std::fmod(seconds, 60.0)));
  return fmt::format("{:02}:{:02}", minutes, rest);
}

}  // namespace aloft
