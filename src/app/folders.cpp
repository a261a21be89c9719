#include "app/folders.h"

#include <fmt/format.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace aloft {

namespace {

namespace fs = std::filesystem;

// A home is usable when it is an absolute path to an existing folder.
std::optional<fs::path> usableHome(const FolderEnvironment& env) {
  std::error_code ec;
  for (const std::optional<std::string>& home :
       {env.variable("HOME"), std::optional<std::string>(env.accountHome)}) {
    if (!home || home->empty()) continue;
    const fs::path path(*home);
    if (path.is_absolute() && fs::is_directory(path, ec)) return path;
  }
  return std::nullopt;
}

// A folder under `temporary` that only this user can use: made with owner-only rights, or found
// already so (not a link, owned by us, no rights for anyone else). Nullopt when neither holds.
std::optional<fs::path> privateFolder(const fs::path& temporary) {
  const fs::path folder = temporary / fmt::format("aloft-{}", ::getuid());
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
      (info.st_mode & 077) != 0)
    return std::nullopt;
  return folder;
}

fs::path xdgFolder(const FolderEnvironment& env, const char* variable, const fs::path& home,
                   const char* underHome) {
  if (const std::optional<std::string> value = env.variable(variable); value && !value->empty()) {
    fs::path p(*value);
    if (p.is_absolute()) return p / "aloft";
  }
  return home / underHome / "aloft";
}

}  // namespace

FolderEnvironment FolderEnvironment::current() {
  FolderEnvironment env;
  env.variable = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir)
    env.accountHome = account->pw_dir;
  std::error_code ec;
  env.temporary = fs::temp_directory_path(ec);
  if (ec) env.temporary = "/tmp";
  return env;
}

std::optional<fs::path> expandDataDir(const std::string& text, const FolderEnvironment& env) {
  fs::path path(text);
  if (text == "~" || text.starts_with("~/")) {
    const std::optional<fs::path> home = usableHome(env);
    if (!home) return std::nullopt;
    path = *home / text.substr(text.size() > 1 ? 2 : 1);
  }
  if (text.empty() || !path.is_absolute()) return std::nullopt;
  return path.lexically_normal();
}

fs::path cacheFolder(const FolderEnvironment& env) {
  const std::optional<fs::path> home = usableHome(env);
  if (!home) return {};
  return xdgFolder(env, "XDG_CACHE_HOME", *home, ".cache");
}

Folders resolveFolders(const std::optional<fs::path>& dataDir, const FolderEnvironment& env) {
  if (dataDir) {
    const fs::path dir = fs::absolute(*dataDir);
    return {dir, dir, dir, {}};
  }
  const std::optional<fs::path> home = usableHome(env);
  Folders folders;
  fs::path base;
  if (home) {
    base = *home;
  } else if (const std::optional<fs::path> own = privateFolder(env.temporary)) {
    base = *own;
    folders.warning = fmt::format(
        "There is no usable home folder; progress goes to the private folder {} (only this user "
        "can read it, and the system may clear it)",
        own->string());
  } else {
    // A name someone else holds is not trusted: this run gets a new private folder of its own
    // for its settings and log, and keeps progress in memory.
    std::string pattern = (env.temporary / "aloft-run-XXXXXX").string();
    folders.warning = fmt::format(
        "There is no usable home folder, and {} is not a private folder of this user; progress "
        "will not be kept in this run",
        (env.temporary / fmt::format("aloft-{}", ::getuid())).string());
    folders.keepProgress = false;
    if (!::mkdtemp(pattern.data())) return folders;  // no folder at all: nothing is written
    folders.data = folders.config = folders.state = pattern;
    return folders;
  }
  folders.data = xdgFolder(env, "XDG_DATA_HOME", base, ".local/share");
  folders.config = xdgFolder(env, "XDG_CONFIG_HOME", base, ".config");
  folders.state = xdgFolder(env, "XDG_STATE_HOME", base, ".local/state");
  return folders;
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
