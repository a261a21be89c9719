#pragma once

#include <string>

namespace aloft {

// "mm:ss" from whole minutes and whole seconds, each at least two digits: 75.9 s -> "01:15",
// 600 s -> "10:00", 100 minutes -> "100:00". Negative times show as "00:00".
std::string formatMinutesSeconds(double seconds);

}  // namespace aloft
