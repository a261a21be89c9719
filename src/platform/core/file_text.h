#pragma once
// Reading a whole data file (a scene, a prefab, the settings). Only a regular file is read: a FIFO,
// a device or a folder in its place is refused with a message before anything waits on it, so a
// pipe nobody writes to never holds the game up and a device never feeds it without end.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace aloft {

// The bytes of `file`, or nullopt with `why` saying what is wrong ("it is a FIFO, not a regular
// file", "No such file or directory").
std::optional<std::string> readRegularFile(const std::filesystem::path& file, std::string& why);

// What tells one version of a file from the next without reading it: its modification time and
// size. A file that is not there has size -1.
struct FileStamp {
  std::int64_t modifiedNs = 0;
  std::int64_t size = -1;
  bool operator==(const FileStamp&) const = default;
};
FileStamp fileStamp(const std::filesystem::path& file);

}  // namespace aloft
