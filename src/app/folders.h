#pragma once
// Where the game keeps its files, after the XDG Base Directory rules: saved progress, the event log
// and screenshots in the data folder, settings in the config folder, logs in the state folder.
// Relative values of the variables are ignored. --data-dir puts all three in one folder.
//
// Without a usable home (HOME unset, empty, relative or not a folder, and no home in the account
// database) the game never falls back to a folder that others can write, such as /tmp: it makes
// a folder of its own with owner-only rights there, or, when that name is taken by someone else,
// keeps progress in memory for the run (its settings and log going to a new private folder of
// this run). Either way the log says so.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace aloft {

struct Folders {
  std::filesystem::path data;
  std::filesystem::path config;
  std::filesystem::path state;
  std::string warning;       // what the log says once it is open; empty for the usual folders
  bool keepProgress = true;  // false: the folders are this run's own; progress stays in memory
};

// What the folders are chosen from; current() reads this process's environment and account.
struct FolderEnvironment {
  std::function<std::optional<std::string>(const char* name)> variable;
  std::string accountHome;  // the home folder of the account database, "" when unknown
  std::filesystem::path temporary;
  static FolderEnvironment current();
};

Folders resolveFolders(const std::optional<std::filesystem::path>& dataDir,
                       const FolderEnvironment& environment = FolderEnvironment::current());

// The machine's cache folder: $XDG_CACHE_HOME/aloft, else ~/.cache/aloft; empty without a usable
// home. It holds only what the game can make again, so --data-dir leaves it where it is.
std::filesystem::path cacheFolder(
    const FolderEnvironment& environment = FolderEnvironment::current());

// A --data-dir value with "~" or "~/..." made the home folder; nullopt unless the result is an
// absolute path.
std::optional<std::filesystem::path> expandDataDir(
    const std::string& text, const FolderEnvironment& environment = FolderEnvironment::current());

// The assets folder beside the program (build tree) or where the install put it, at the same
// path relative to the program (share/aloft/assets beside bin/).
std::filesystem::path defaultAssetsFolder();

}  // namespace aloft
