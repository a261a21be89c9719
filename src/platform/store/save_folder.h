#pragma once
// Where the settings screen's Export and Import start looking for save files: the player's
// download folder, as the desktop's user-dirs file names it (XDG_DOWNLOAD_DIR in
// $XDG_CONFIG_HOME/user-dirs.dirs, else ~/.config/user-dirs.dirs; the variable in the
// environment comes first), else ~/Downloads when there is one, else the home folder, else the
// data folder. Exported files are named by the day, "aloft-save-2026-12-31.json".

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/service.h"

namespace aloft {

inline constexpr std::string_view kSaveFileExtension = ".json";

// The folder the game's save files go to, for the program to install in its world.
class SaveFolder : public Service {
 public:
  explicit SaveFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

// The download folder when there is one (see above), else `dataFolder`. `variable` reads the
// environment.
std::filesystem::path chooseSaveFolder(
    const std::filesystem::path& dataFolder,
    const std::function<std::optional<std::string>(const char*)>& variable);

// The download folder a user-dirs file's `text` names: the last XDG_DOWNLOAD_DIR line's value,
// quoted or not, with a leading $HOME made `home` and backslash escapes undone. Nullopt when no
// line names one, or the value is not an absolute path.
std::optional<std::filesystem::path> userDirsDownloadFolder(std::string_view text,
                                                            const std::string& home);

// "aloft-save-YYYY-MM-DD.json" for the local day of `when`.
std::string datedSaveName(std::time_t when);

// The newest "aloft-save-*.json" in `folder` (by the day in its name, then by when it was
// written); nullopt when there is none.
std::optional<std::filesystem::path> newestSave(const std::filesystem::path& folder);

}  // namespace aloft
