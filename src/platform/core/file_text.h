#pragma once
// Reading a whole data file (a scene, a prefab, the settings). Only a regular file is read: a FIFO,
// a device or a folder in its place is refused with a message before anything waits on it, so a
// pipe nobody writes to never holds the game up and a device never feeds it without end.

#include <filesystem>
#include <optional>
#include <string>

namespace aloft {

// The bytes of `file`, or nullopt with `why` saying what is wrong ("it is a FIFO, not a regular
// file", "No such file or directory").
std::optional<std::string> readRegularFile(const std::filesystem::path& file, std::string& why);

}  // namespace aloft
