/*
 * Works out the data, config and state folders from one override or from environment variables,
 * and finds the assets from the running program's own location.
 */
#include "app/folders.h"

#include <cstdlib>
#include <system_error>

namespace aloft {

namespace {

namespace fs = std::filesystem;

fs::path xdgFolder(const char* variable, const char* fallbackUnderHome) {
  if (const char* value = std::getenv(variable); value && *value) {
    fs::path p(value);
    if (p.is_absolute()) return p / "aloft";
  }
  const char* home = std::getenv("HOME");
  // With HOME unset or empty the system's temporary folder is the base, giving for example
  // /tmp/.config/aloft.
  fs::path base = home && *home ? fs::path(home) : fs::temp_directory_path();
  return base / fallbackUnderHome / "aloft";
}

}  // namespace

Folders resolveFolders(const std::optional<fs::path>& dataDir) {
  if (dataDir) {
    const fs::path dir = fs::absolute(*dataDir);
    return {dir, dir, dir};
  }
  return {xdgFolder("XDG_DATA_HOME", ".local/share"), xdgFolder("XDG_CONFIG_HOME", ".config"),
          xdgFolder("XDG_STATE_HOME", ".local/state")};
}

fs::path defaultAssetsFolder() {
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  // If the link cannot be read, the assets are looked for relative to the working directory.
  if (ec) return "assets";
  const fs::path dir = program.parent_path();
  if (fs::exists(dir / "assets" / "scenes.json", ec)) return dir / "assets";
  return (dir / ALOFT_ASSETS_FROM_PROGRAM).lexically_normal();
}

}  // namespace aloft
