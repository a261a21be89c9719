#pragma once
// The log file of the last few runs: before a run opens its log, aloft.log becomes aloft.1.log,
// aloft.1.log becomes aloft.2.log and so on; the oldest beyond `keep` runs is removed.

#include <filesystem>

namespace aloft {

inline constexpr int kLogRunsKept = 5;  // this run and the four before it

// aloft.log -> aloft.<n>.log (n >= 1); n == 0 is the file itself.
std::filesystem::path olderLogFile(const std::filesystem::path& file, int n);

// Moves the older runs' logs one place up. Failures are ignored: a log that cannot be moved is
// appended to, and nothing is lost.
void rotateLogFiles(const std::filesystem::path& file, int keep = kLogRunsKept);

}  // namespace aloft
