#include "platform/store/save_folder.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <system_error>
#include <tuple>

namespace aloft {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "aloft-save-";
constexpr std::string_view kSuffix = ".json";

bool isFolder(const fs::path& path) {
  std::error_code ec;
  return path.is_absolute() && fs::is_directory(path, ec);
}

}  // namespace

fs::path chooseSaveFolder(const fs::path& dataFolder,
                          const std::function<std::optional<std::string>(const char*)>& variable) {
  if (const auto downloads = variable("XDG_DOWNLOAD_DIR"); downloads && isFolder(*downloads))
    return *downloads;
  if (const auto home = variable("HOME"); home && !home->empty() && isFolder(fs::path(*home)))
    if (const fs::path downloads = fs::path(*home) / "Downloads"; isFolder(downloads))
      return downloads;
  return dataFolder;
}

std::string datedSaveName(std::time_t when) {
  return fmt::format("{}{:%Y-%m-%d}{}", kPrefix, fmt::localtime(when), kSuffix);
}

std::optional<fs::path> newestSave(const fs::path& folder) {
  std::optional<fs::path> newest;
  std::tuple<std::string, fs::file_time_type> newestKey;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix) || !entry.is_regular_file(ec))
      continue;
    const auto key = std::make_tuple(name, entry.last_write_time(ec));
    if (!newest || key > newestKey) {
      newest = entry.path();
      newestKey = key;
    }
  }
  return newest;
}

}  // namespace aloft
