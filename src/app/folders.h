#pragma once
// Where the game keeps its files, after the XDG Base Directory rules: saved progress, the event log
// and screenshots in the data folder, settings in the config folder, logs in the state folder.
// Relative values of the variables are ignored. --data-dir puts all three in one folder.

#include <filesystem>
#include <optional>

namespace aloft {

struct Folders {
  std::filesystem::path data;
  std::filesystem::path config;
  std::filesystem::path state;
};

Folders resolveFolders(const std::optional<std::filesystem::path>& dataDir);

// The assets folder beside the program (build tree) or where the install put it, at the same
// path relative to the program (share/aloft/assets beside bin/).
std::filesystem::path defaultAssetsFolder();

}  // namespace aloft
