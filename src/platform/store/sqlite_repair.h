#pragma once
// Opening the progress store's file with every check, and what follows a damaged one: moving it
// aside with its companions, restoring the newest good backup, building an empty store, and
// reading the saved progress of a file the game cannot write.

#include <filesystem>
#include <string>

#include "platform/store/sqlite_schema.h"
#include "platform/store/store_journal.h"

namespace aloft {
class Log;
}

namespace aloft::sqlite_file {

// Files are built under these names and renamed into place once complete, checked and synced,
// so a crash never leaves a store or a backup half written.
constexpr const char* kStagedStoreName = "progress-new.db";
constexpr const char* kStagedBackupName = "progress-backup-new.db";

// The file's companions, which belong to it: moved aside with it, never left beside another file.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal", StoreJournal::kSuffix};

struct Opened {
  Connection connection;
  StoreEntries values;
  Finding finding;
  FileState state;
};

// Opens the existing `file`, takes its lock, checks it and reads every row. Nothing is written to
// the file before it passed the checks. A file that SQLite will not write although the system
// would lets its own header refuse (a write version from the future, a flipped bit): that is
// damage.
Opened openChecked(const std::filesystem::path& file, Log& log);

bool syncPath(const std::filesystem::path& path, bool directory);
// Whether a file can be made in `folder`; fills `why` when not.
bool folderIsWritable(const std::filesystem::path& folder, std::string& why);
// `file` with `suffix` after its name: its WAL, its pending writes.
std::filesystem::path companion(const std::filesystem::path& file, const char* suffix);
// A name beside `file` that nothing uses yet: progress-damaged-20261223-131023.db (UTC).
std::filesystem::path asideName(const std::filesystem::path& file);
// Moves `file` and its companions to `aside`, the companions first: if anything fails, the WAL
// of the damaged file is never left beside a new one.
bool moveAside(const std::filesystem::path& file, const std::filesystem::path& aside,
               std::string& why);
// Builds an empty progress store at `staged` and puts it in place as `file`.
std::string createEmpty(const std::filesystem::path& staged, const std::filesystem::path& file);
// Copies the whole of `source` to `staged`, checks the copy and puts it in place as `target`.
std::string copyInPlace(sqlite3* source, const std::filesystem::path& staged,
                        const std::filesystem::path& target);
// Restores the first backup that passes every check as `file` (absent by now). Returns the
// backup's path, or empty when there is none.
std::filesystem::path restoreNewestBackup(const std::filesystem::path& file);
// Reads the saved progress of `file` without touching it: the file and its WAL are copied to a
// private folder and read there. False when there is nothing sound to read.
bool readSavedCopy(const std::filesystem::path& file, StoreEntries& values);

}  // namespace aloft::sqlite_file
