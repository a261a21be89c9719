#include "platform/store/sqlite_repair.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <system_error>
#include <thread>

#include "platform/core/log.h"
#include "platform/store/sqlite_store.h"

namespace aloft::sqlite_file {

namespace fs = std::filesystem;

namespace {

// Opens the existing `file`, takes its lock, checks it and reads every row. Nothing is written to
// the file before it passed the checks.
Opened openCheckedAsIs(const fs::path& file, Log& log);

}  // namespace

// As below; a file that SQLite will not write although the system would lets its own header
// refuse (a write version from the future, a flipped bit): that is damage.
Opened openChecked(const fs::path& file, Log& log) {
  Opened o = openCheckedAsIs(file, log);
  if (o.finding.verdict == Verdict::failed && o.finding.readOnly) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
      ::close(fd);
      o.finding = {Verdict::damaged, "its header does not let it be written"};
    }
  }
  return o;
}

namespace {

Opened openCheckedAsIs(const fs::path& file, Log& log) {
  Opened o;
  std::error_code ec;
  if (fs::file_size(file, ec) == 0 && !ec) {
    o.finding = {Verdict::damaged, "it has 0 bytes"};
    return o;
  }
  int rc = sqlite3_open_v2(file.c_str(), &o.connection.db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) {
    o.finding = classify(o.connection.db, rc);
    return o;
  }
  sqlite3* db = o.connection.db;
  sqlite3_extended_result_codes(db, 1);
  // Closing a connection checkpoints its WAL into the file: not before the file passed.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // The lock first, so a store in use by another game is never mistaken for a damaged one.
  if (auto f = run(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;")) {
    o.finding = *f;
    return o;
  }
  FileState& state = o.state;
  o.finding = inspect(db, o.values, state);
  if (o.finding.verdict != Verdict::ok && o.finding.verdict != Verdict::fresh) return o;

  const bool fresh = o.finding.verdict == Verdict::fresh;
  std::string mode;
  // A WAL that outgrew the limit is cut back to it when it restarts; below it, the file stays
  // allocated, so the writes after a checkpoint overwrite blocks instead of growing the file.
  std::optional<Finding> f = run(db, "PRAGMA synchronous=NORMAL; PRAGMA journal_size_limit=" +
                                         std::to_string(SqliteStore::kWalKeptBytes));
  if (!f) f = queryText(db, "PRAGMA journal_mode=WAL", mode);
  if (!f && fresh) f = run(db, "BEGIN;" + createStatements() + "COMMIT;");
  if (!f && !fresh && !(state.ours && state.version == kSchemaVersion))
    f = migrate(db, o.values, state);
  state.version = kSchemaVersion;
  if (!f) f = readMark(db, state);
  if (f) {
    o.finding = *f;
    return o;
  }
  if (mode != "wal")
    log.writef(
        "The progress store {} cannot use a WAL journal (journal mode \"{}\"); every write "
        "will wait for the disk",
        file.string(), mode);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  o.finding = {Verdict::ok, {}};
  return o;
}

std::string errnoText() {
  return std::error_code(errno, std::generic_category()).message();
}

}  // namespace

bool syncPath(const fs::path& path, bool directory) {
  const int fd = ::open(path.c_str(), (directory ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

// Whether a file can be made in `folder`; fills `why` when not.
bool folderIsWritable(const fs::path& folder, std::string& why) {
  // A probe of this name left behind is a killed earlier game's that had our process number: it
  // is reused, not taken for a folder that cannot be written.
  const fs::path probe = folder / (".write-test-" + std::to_string(::getpid()));
  const int fd = ::open(probe.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    why = errnoText();
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

fs::path companion(const fs::path& file, const char* suffix) {
  fs::path p = file;
  p += suffix;
  return p;
}

// A name beside `file` that nothing uses yet: progress-damaged-20261223-131023.db (UTC).
fs::path asideName(const fs::path& file) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  const std::string base = file.stem().string() + "-damaged-" + stamp;
  std::error_code ec;
  for (int n = 1;; ++n) {
    fs::path candidate =
        file.parent_path() / fmt::format("{}{}.db", base, n == 1 ? "" : fmt::format("-{}", n));
    bool taken = fs::exists(candidate, ec);
    for (const char* suffix : kCompanions)
      taken = taken || fs::exists(companion(candidate, suffix), ec);
    if (!taken) return candidate;
  }
}

// Moves `file` and its companions to `aside`, the companions first: if anything fails, the WAL
// of the damaged file is never left beside a new one.
bool moveAside(const fs::path& file, const fs::path& aside, std::string& why) {
  std::error_code ec;
  for (const char* suffix : kCompanions) {
    const fs::path from = companion(file, suffix);
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, companion(aside, suffix), ec);
    if (ec) {
      why = ec.message();
      return false;
    }
  }
  fs::rename(file, aside, ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  syncPath(file.parent_path(), true);
  return true;
}

// Syncs `staged` and renames it over `target`, then syncs the folder. Returns "" or the problem.
namespace {

std::string putInPlace(const fs::path& staged, const fs::path& target) {
  if (!syncPath(staged, false)) return errnoText();
  std::error_code ec;
  fs::rename(staged, target, ec);
  if (ec) return ec.message();
  syncPath(target.parent_path(), true);
  return {};
}

// Opens a new database at `target`, replacing a stale one; rollback journal mode, so it stays
// one self-contained file. Writes need no journal: the file is not used before it is complete.
std::string startStaged(const fs::path& target, Connection& staged) {
  std::error_code ec;
  fs::remove(target, ec);
  for (const char* suffix : kCompanions)
    fs::remove(companion(target, suffix), ec);
  int rc = sqlite3_open_v2(target.c_str(), &staged.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(staged.db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;", nullptr,
                      nullptr, nullptr);
  return rc == SQLITE_OK ? std::string() : messageOf(staged.db, rc);
}

}  // namespace

// Builds an empty progress store at `staged` and puts it in place as `file`.
std::string createEmpty(const fs::path& staged, const fs::path& file) {
  std::string problem;
  {
    Connection db;
    problem = startStaged(staged, db);
    if (problem.empty())
      if (auto f = run(db.db, "BEGIN;" + createStatements() + "COMMIT;")) problem = f->reason;
  }
  return problem.empty() ? putInPlace(staged, file) : problem;
}

// Copies the whole of `source` to `staged`, checks the copy and puts it in place as `target`.
std::string copyInPlace(sqlite3* source, const fs::path& staged, const fs::path& target) {
  std::string problem;
  {
    Connection copy;
    problem = startStaged(staged, copy);
    if (problem.empty()) {
      sqlite3_backup* b = sqlite3_backup_init(copy.db, "main", source, "main");
      int rc = b ? sqlite3_backup_step(b, -1) : sqlite3_errcode(copy.db);
      const int finished = sqlite3_backup_finish(b);
      rc = rc == SQLITE_DONE ? finished : rc;
      // The copied header still names the source's WAL mode; the copy is one file of its own.
      if (rc == SQLITE_OK)
        rc = sqlite3_exec(copy.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) problem = messageOf(copy.db, rc);
    }
    if (problem.empty()) {
      StoreEntries ignored;
      FileState state;
      const Finding f = inspect(copy.db, ignored, state);
      if (f.verdict != Verdict::ok) problem = "the copy fails its check: " + f.reason;
    }
  }
  if (problem.empty()) return putInPlace(staged, target);
  std::error_code ec;
  fs::remove(staged, ec);
  return problem;
}

// Restores the first backup that passes every check as `file` (absent by now). Returns the
// backup's path, or empty when there is none.
fs::path restoreNewestBackup(const fs::path& file) {
  const fs::path folder = file.parent_path();
  std::error_code ec;
  for (const char* name : {SqliteStore::kBackupName, SqliteStore::kOlderBackupName}) {
    const fs::path backup = folder / name;
    if (!fs::exists(backup, ec) || fs::file_size(backup, ec) == 0 || ec) continue;
    // A damaged backup makes a copy that fails its check, and the next one is tried.
    Connection source;
    if (sqlite3_open_v2(backup.c_str(), &source.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      continue;
    if (copyInPlace(source.db, folder / kStagedStoreName, file).empty()) return backup;
  }
  return {};
}

// Reads the saved progress of `file` without touching it: the file and its WAL are copied to a
// private folder and read there. False when there is nothing sound to read.
namespace {

bool readCopyOnce(const fs::path& file, StoreEntries& values) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return false;
  std::string pattern = (fs::temp_directory_path(ec) / "aloft-read-XXXXXX").string();
  if (ec || !::mkdtemp(pattern.data())) return false;
  const fs::path copy = fs::path(pattern) / SqliteStore::kFileName;
  bool read = false;
  fs::copy_file(file, copy, ec);
  if (!ec && fs::exists(companion(file, "-wal"), ec))
    fs::copy_file(companion(file, "-wal"), companion(copy, "-wal"), ec);
  if (!ec) {
    Connection db;
    StoreEntries found;
    FileState state;
    if (sqlite3_open_v2(copy.c_str(), &db.db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        inspect(db.db, found, state).verdict == Verdict::ok) {
      // With the writes a killed game left pending.
      if (state.id != 0)
        applyChanges(
            StoreJournal::read(companion(file, StoreJournal::kSuffix), state.id, state.lastWrite)
                .after,
            found);
      values = std::move(found);
      read = true;
    }
  }
  fs::remove_all(pattern, ec);
  return read;
}

}  // namespace

bool readSavedCopy(const fs::path& file, StoreEntries& values) {
  // The game that holds the store may be writing while the copy is made: a copy caught halfway
  // fails its checks, and a later one is whole.
  std::error_code ec;
  if (!fs::exists(file, ec)) return false;
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(40));
    if (readCopyOnce(file, values)) return true;
  }
  return false;
}

}  // namespace aloft::sqlite_file
