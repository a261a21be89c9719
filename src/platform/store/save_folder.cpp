/*
 * Picks the folder where save files are looked for, and names and finds the dated files in it. The
 * choice walks a list of candidates and takes the first that is an existing absolute folder,
 * reading the environment only through the function passed in. The day in a file name is written
 * year first, so comparing names as text also compares days.
 */
#include "platform/store/save_folder.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <system_error>
#include <tuple>

#include "platform/core/file_text.h"

namespace aloft {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "aloft-save-";
constexpr std::string_view kSuffix = kSaveFileExtension;
// Its data() is passed on as a C string, which works because the view covers a whole literal.
constexpr std::string_view kDownloadVariable = "XDG_DOWNLOAD_DIR";

// A relative path is refused, as it would depend on the working directory; a file system error
// counts as no folder.
bool isFolder(const fs::path& path) {
  std::error_code ec;
  return path.is_absolute() && fs::is_directory(path, ec);
}

// The value of one assignment: quoted or bare, "$HOME" at its start made `home`, a backslash
// keeping the character after it.
std::optional<fs::path> assignedPath(std::string_view value, const std::string& home) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  std::string path;
  // With the home /home/user, $HOME/Saves becomes /home/user/Saves. $HOMEWORK/x is not expanded,
  // stays relative and is refused below.
  if (value.starts_with("$HOME") && (value.size() == 5 || value[5] == '/')) {
    // Without this, $HOME/Downloads would turn into /Downloads at the root.
    if (home.empty()) return std::nullopt;
    path = home;
    value.remove_prefix(5);
  }
  for (std::size_t i = 0; i < value.size(); ++i)
    path += value[i] == '\\' && i + 1 < value.size() ? value[++i] : value[i];
  fs::path folder = fs::path(path).lexically_normal();
  if (!folder.is_absolute()) return std::nullopt;
  // Drops a trailing slash, so /a/b/ becomes /a/b, while the root itself stays.
  if (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
  return folder;
}

std::optional<fs::path> userDirsFile(
    const std::function<std::optional<std::string>(const char*)>& variable) {
  // An unset or relative value falls through to HOME.
  if (const auto config = variable("XDG_CONFIG_HOME"); config && fs::path(*config).is_absolute())
    return fs::path(*config) / "user-dirs.dirs";
  if (const auto home = variable("HOME"); home && fs::path(*home).is_absolute())
    return fs::path(*home) / ".config" / "user-dirs.dirs";
  return std::nullopt;
}

// Carriage returns go too, so a closing quote is the last character even with CRLF line ends.
std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::optional<fs::path> userDirsDownloadFolder(std::string_view text, const std::string& home) {
  std::optional<fs::path> found;
  while (!text.empty()) {
    // The last line may lack a newline; both limits keep the cut within the text.
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string line = trimmed(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    // The name must be followed directly by an equals sign, so comments and longer names that
    // begin the same are skipped.
    if (!line.starts_with(kDownloadVariable) || line.size() <= kDownloadVariable.size() ||
        line[kDownloadVariable.size()] != '=')
      continue;
    // A later assignment replaces an earlier one even when its value is unusable, which leaves
    // nullopt.
    found =
        assignedPath(trimmed(std::string_view(line).substr(kDownloadVariable.size() + 1)), home);
  }
  return found;
}

fs::path chooseSaveFolder(const fs::path& dataFolder,
                          const std::function<std::optional<std::string>(const char*)>& variable) {
  if (const auto downloads = variable(kDownloadVariable.data()); downloads && isFolder(*downloads))
    return *downloads;
  const std::optional<std::string> homeVariable = variable("HOME");
  // An unusable HOME becomes empty: $HOME values are then refused, but an absolute path in the
  // user-dirs file still counts.
  const std::string home = homeVariable && isFolder(*homeVariable) ? *homeVariable : "";
  if (const std::optional<fs::path> file = userDirsFile(variable)) {
    std::string why;
    // A file that cannot be read is no error here; the search just moves on.
    if (const std::optional<std::string> text = readRegularFile(*file, why))
      if (const auto downloads = userDirsDownloadFolder(*text, home);
          downloads && isFolder(*downloads))
        return *downloads;
  }
  if (home.empty()) return dataFolder;
  if (const fs::path downloads = fs::path(home) / "Downloads"; isFolder(downloads))
    return downloads;
  return home;
}

std::string datedSaveName(std::time_t when) {
  return fmt::format("{}{:%Y-%m-%d}{}", kPrefix, fmt::localtime(when), kSuffix);
}

std::optional<fs::path> newestSave(const fs::path& folder) {
  std::optional<fs::path> newest;
  // The name is compared first: 2026-03-05 beats 2026-02-28 whenever the files were written.
  std::tuple<std::string, fs::file_time_type> newestKey;
  std::error_code ec;
  // A folder that cannot be opened yields no entries, so the result is nullopt.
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
