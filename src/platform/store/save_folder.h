#pragma once
// Where the settings screen's Export and Import buttons keep save files: the player's download
// folder (XDG_DOWNLOAD_DIR, else ~/Downloads when there is one), else the data folder. Exported
// files are named by the day, "aloft-save-2026-12-31.json"; Import takes the newest of them.

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/service.h"

namespace aloft {

// The folder the game's save files go to, for the program to install in its world.
class SaveFolder : public Service {
 public:
  explicit SaveFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

// The download folder when there is one, else `dataFolder`. `variable` reads the environment.
std::filesystem::path chooseSaveFolder(
    const std::filesystem::path& dataFolder,
    const std::function<std::optional<std::string>(const char*)>& variable);

// "aloft-save-YYYY-MM-DD.json" for the local day of `when`.
std::string datedSaveName(std::time_t when);

// The newest "aloft-save-*.json" in `folder` (by the day in its name, then by when it was
// written); nullopt when there is none.
std::optional<std::filesystem::path> newestSave(const std::filesystem::path& folder);

}  // namespace aloft
