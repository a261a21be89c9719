#pragma once
// What a list of kept runs says of each: its headline ("WON · 48.1 s", "BEST · 52.3 s") and its
// details (the coins it gained and how long ago it ended, "+120 coins · 5 min ago").

#include <cstdint>
#include <string>

#include "menus/run_watching.h"

namespace aloft {

std::string runHeadline(const RunWatching::Run& run);
// `now` in seconds since 1970, UTC.
std::string runDetails(const RunWatching::Run& run, std::int64_t now);

}  // namespace aloft
