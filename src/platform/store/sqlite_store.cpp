#include "platform/store/sqlite_store.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace aloft {

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kApplicationId = 0x416C4674;  // "AlFt" in the file header
// 1: key, type and value. 2: and each row's checksum. 3: and the number of the last pending write
// the file holds.
constexpr int kSchemaVersion = 3;
// Files are built under these names and renamed into place once complete, checked and synced,
// so a crash never leaves a store or a backup half written.
constexpr const char* kStagedStoreName = "progress-new.db";
constexpr const char* kStagedBackupName = "progress-backup-new.db";
// Writes a batch holds before its vector grows (which the game thread would pay for while the
// writer falls behind).
constexpr std::size_t kBatchRoom = 4096;

// Every row carries the checksum of its key, kind and value, written in the same statement, so a
// write changes one page and start-up finds a flipped bit in any row.
constexpr const char* kCreateProgress = R"sql(
  CREATE TABLE progress (
    key      TEXT PRIMARY KEY NOT NULL,
    type     TEXT NOT NULL CHECK (type IN ('integer', 'string')),
    value    NOT NULL CHECK (
      (type = 'integer' AND typeof(value) = 'integer'
         AND value BETWEEN -2147483648 AND 2147483647) OR
      (type = 'string' AND typeof(value) = 'text')),
    checksum INTEGER NOT NULL
  ) WITHOUT ROWID;
)sql";

// One row: the file's identity, which its pending writes carry, and the number of the last of them
// it holds, with their checksum.
constexpr const char* kCreateWrites = R"sql(
  CREATE TABLE writes (
    store_id   INTEGER NOT NULL,
    last_write INTEGER NOT NULL,
    checksum   INTEGER NOT NULL
  );
)sql";

std::int64_t markHash(std::uint64_t id, std::uint64_t seq) {
  std::uint64_t h = 0x6A09E667F3BCC908ull;
  for (std::uint64_t word : {id, seq}) {
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 31;
  }
  return static_cast<std::int64_t>(h);
}

std::string insertMark(std::uint64_t id, std::uint64_t seq) {
  return fmt::format("INSERT INTO writes VALUES ({}, {}, {});", static_cast<std::int64_t>(id),
                     static_cast<std::int64_t>(seq), markHash(id, seq));
}

std::uint64_t newStoreId() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// The statements that make an empty store of `version` (a new identity for each).
std::string createStatements(int version = kSchemaVersion) {
  std::string sql = kCreateProgress;
  if (version >= 3) sql += std::string(kCreateWrites) + insertMark(newStoreId(), 0);
  return sql + "PRAGMA application_id=" + std::to_string(kApplicationId) +
         "; PRAGMA user_version=" + std::to_string(version) + ";";
}

// The file's companions, which belong to it: moved aside with it, never left beside another file.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal", StoreJournal::kSuffix};

struct Connection {
  sqlite3* db = nullptr;
  Connection() = default;
  Connection(Connection&& other) noexcept : db(std::exchange(other.db, nullptr)) {}
  Connection& operator=(Connection&& other) noexcept {
    std::swap(db, other.db);
    return *this;
  }
  ~Connection() { sqlite3_close(db); }
  sqlite3* release() { return std::exchange(db, nullptr); }
};

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

// What opening or checking a file found.
enum class Verdict { ok, fresh, damaged, busy, failed };

struct Finding {
  Verdict verdict = Verdict::ok;
  std::string reason;     // for damaged, busy and failed: what went wrong, in words
  bool readOnly = false;  // SQLite would not write (the file's rights, or its header)
};

std::string messageOf(sqlite3* db, int code) {
  const char* text = db ? sqlite3_errmsg(db) : nullptr;
  return text && *text ? std::string(text) : std::string(sqlite3_errstr(code));
}

Finding classify(sqlite3* db, int code) {
  if (code == SQLITE_IOERR_SHORT_READ) return {Verdict::damaged, "it is shorter than it says"};
  if ((code & 0xff) == SQLITE_READONLY) return {Verdict::failed, messageOf(db, code), true};
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return {Verdict::busy, messageOf(db, code)};
    case SQLITE_NOTADB:
      return {Verdict::damaged, "it is not a database"};
    // What the machine refuses (room, rights, memory, a failing device) says nothing about the
    // file.
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_NOMEM:
    case SQLITE_NOLFS:
    case SQLITE_INTERRUPT:
    case SQLITE_AUTH:
      return {Verdict::failed, messageOf(db, code)};
    // Anything else from a file that opened (a schema that does not parse, an unknown format or
    // function, a broken page) is the file's own fault.
    default:
      return {Verdict::damaged, messageOf(db, code)};
  }
}

// Runs `sql` (statements without results, or whose results do not matter).
std::optional<Finding> run(sqlite3* db, const std::string& sql) {
  if (int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK)
    return classify(db, rc);
  return std::nullopt;
}

// The first column of the first row of `sql`, as text.
std::optional<Finding> queryText(sqlite3* db, const char* sql, std::string& out) {
  Statement s;
  int rc = sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(s.stmt);
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
    out = text ? text : "";
    return std::nullopt;
  }
  if (rc == SQLITE_DONE) {
    out.clear();
    return std::nullopt;
  }
  return classify(db, rc);
}

// A row's checksum: FNV-1a over its key, kind and value, then mixed.
std::int64_t rowHash(std::string_view key, const StoreValue& value) {
  std::uint64_t h = 14695981039346656037ull;
  auto mix = [&h](const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
      h = (h ^ bytes[i]) * 1099511628211ull;
  };
  mix(key.data(), key.size());
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    mix("\0i", 2);
    mix(i, sizeof *i);
  } else {
    const std::string& text = std::get<std::string>(value);
    mix("\0s", 2);
    mix(text.data(), text.size());
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return static_cast<std::int64_t>(h);
}

// Binds a row's key, kind, value and checksum to parameters 1 to 4 (the texts must outlive the
// step).
void bindRow(sqlite3_stmt* stmt, std::string_view key, const StoreValue& value) {
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    sqlite3_bind_text(stmt, 2, "integer", -1, SQLITE_STATIC);
    sqlite3_bind_int(stmt, 3, *i);
  } else {
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_text(stmt, 2, "string", -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  sqlite3_bind_int64(stmt, 4, rowHash(key, value));
}

// What the header says of a file.
struct FileState {
  bool ours = false;            // the game's application id
  int version = 0;              // its schema version; 0 before a schema was made
  std::uint64_t id = 0;         // its identity (version 3 on)
  std::uint64_t lastWrite = 0;  // the last pending write it holds
};

// Every table, index, view and trigger of the file, as SQLite keeps their text: a store holds
// its own table and nothing else.
constexpr const char* kSchemaQuery =
    "SELECT group_concat(type || ' ' || name || ' ' || ifnull(sql, ''), char(10)) FROM "
    "(SELECT * FROM sqlite_schema ORDER BY name)";

// The schema a store of `version` (2 or the current one) has, as SQLite keeps it: read back from
// an empty store made in memory, so it matches whatever spelling SQLite stores.
std::string schemaOfVersion(int version) {
  Connection db;
  std::string text;
  if (sqlite3_open(":memory:", &db.db) == SQLITE_OK &&
      sqlite3_exec(db.db, createStatements(version).c_str(), nullptr, nullptr, nullptr) ==
          SQLITE_OK)
    queryText(db.db, kSchemaQuery, text);
  return text;
}

// The version whose schema `schema` is exactly, or 0.
int versionOfSchema(const std::string& schema) {
  static const std::string current = schemaOfVersion(kSchemaVersion);
  static const std::string second = schemaOfVersion(2);
  return schema == current ? kSchemaVersion : schema == second ? 2 : 0;
}

// The one row of the writes table, with its checksum.
std::optional<Finding> readMark(sqlite3* db, FileState& state) {
  Statement mark;
  if (sqlite3_prepare_v2(db, "SELECT store_id, last_write, checksum FROM writes", -1, &mark.stmt,
                         nullptr) != SQLITE_OK)
    return Finding{Verdict::damaged, "its table of writes cannot be read"};
  int rows = 0;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(mark.stmt)) == SQLITE_ROW) {
    ++rows;
    state.id = static_cast<std::uint64_t>(sqlite3_column_int64(mark.stmt, 0));
    state.lastWrite = static_cast<std::uint64_t>(sqlite3_column_int64(mark.stmt, 1));
    if (sqlite3_column_type(mark.stmt, 0) != SQLITE_INTEGER ||
        sqlite3_column_type(mark.stmt, 1) != SQLITE_INTEGER ||
        sqlite3_column_type(mark.stmt, 2) != SQLITE_INTEGER ||
        sqlite3_column_int64(mark.stmt, 2) != markHash(state.id, state.lastWrite))
      return Finding{Verdict::damaged, "its record of writes does not match its checksum"};
  }
  if (rc != SQLITE_DONE) return classify(db, rc);
  if (rows != 1) return Finding{Verdict::damaged, "its table of writes does not hold one row"};
  return std::nullopt;
}

// Quick check, schema and every row with its checksum, reading only. `values` receives the rows.
Finding inspect(sqlite3* db, StoreEntries& values, FileState& state) {
  std::string text;
  if (auto f = queryText(db, "PRAGMA quick_check", text)) return *f;
  if (text != "ok") return {Verdict::damaged, "it fails the quick check: " + text};
  if (auto f = queryText(db, "PRAGMA application_id", text)) return *f;
  state.ours = text == std::to_string(kApplicationId);
  if (!state.ours && text != "0") return {Verdict::damaged, "it is not an Aloft progress store"};
  if (auto f = queryText(db, "PRAGMA user_version", text)) return *f;
  state.version = std::atoi(text.c_str());
  if (auto f = queryText(db, "SELECT count(*) FROM sqlite_schema", text)) return *f;
  if (text == "0") return {Verdict::fresh, {}};
  // A store of version 2 on is exactly as the game made it: its schema text, every row of a
  // valid kind and matching its checksum. A header whose version says otherwise over such a
  // schema has a flipped bit (a newer game's file has a schema of its own).
  std::string schema;
  if (state.ours)
    if (auto f = queryText(db, kSchemaQuery, schema)) return *f;
  const int schemaVersion = state.ours ? versionOfSchema(schema) : 0;
  if (schemaVersion != 0 && state.version != schemaVersion)
    return {Verdict::damaged, "its header's version does not match its schema"};
  if (state.ours && state.version > kSchemaVersion)
    return {Verdict::failed,
            fmt::format("it was made by a newer version of the game (schema {})", state.version)};
  const bool sealed = state.ours && state.version >= 2;
  if (sealed && schemaVersion != state.version)
    return {Verdict::damaged, "its schema is not the store's"};
  if (sealed && state.version >= 3)
    if (auto f = readMark(db, state)) return *f;

  Statement rows;
  const char* select = sealed ? "SELECT key, type, value, checksum FROM progress"
                              : "SELECT key, type, value FROM progress";
  if (sqlite3_prepare_v2(db, select, -1, &rows.stmt, nullptr) != SQLITE_OK)
    return {Verdict::damaged, "it is not an Aloft progress store"};
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(rows.stmt)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows.stmt, 0));
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(rows.stmt, 1));
    std::optional<StoreValue> value;
    if (key && type) {
      if (std::strcmp(type, "integer") == 0 &&
          sqlite3_column_type(rows.stmt, 2) == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(rows.stmt, 2);
        if (v >= INT32_MIN && v <= INT32_MAX) value = static_cast<std::int32_t>(v);
      } else if (std::strcmp(type, "string") == 0 &&
                 sqlite3_column_type(rows.stmt, 2) == SQLITE_TEXT) {
        const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(rows.stmt, 2));
        value = std::string(v, static_cast<std::size_t>(sqlite3_column_bytes(rows.stmt, 2)));
      }
    }
    // In an older or hand-made table such a row reads as absent; in a store of the current
    // version it is damage, and so is a row that does not match its checksum.
    if (!value) {
      if (sealed) return {Verdict::damaged, "a row holds a value of no kind the store has"};
      continue;
    }
    std::string name(key, static_cast<std::size_t>(sqlite3_column_bytes(rows.stmt, 0)));
    if (sealed && (sqlite3_column_type(rows.stmt, 3) != SQLITE_INTEGER ||
                   sqlite3_column_int64(rows.stmt, 3) != rowHash(name, *value)))
      return {Verdict::damaged, "a row does not match its checksum"};
    values[std::move(name)] = std::move(*value);
  }
  if (rc != SQLITE_DONE) return classify(db, rc);
  return {Verdict::ok, {}};
}

// Rebuilds an older or hand-made store as the current version in one transaction: the same keys
// and values (rows of no valid kind, which read as absent, are dropped), each with its checksum. A
// failure
// leaves the file as it was.
std::optional<Finding> migrate(sqlite3* db, const StoreEntries& values) {
  // Whatever else a hand-made file holds goes too; what cannot be dropped fails the check below.
  std::string drops;
  {
    Statement others;
    if (sqlite3_prepare_v2(db,
                           "SELECT type, name FROM sqlite_schema WHERE type IN ('table', 'view', "
                           "'trigger') AND name NOT LIKE 'sqlite!_%' ESCAPE '!'",
                           -1, &others.stmt, nullptr) == SQLITE_OK)
      while (sqlite3_step(others.stmt) == SQLITE_ROW) {
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(others.stmt, 0));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(others.stmt, 1));
        if (!type || !name) continue;
        std::string quoted = "\"";
        for (const char* c = name; *c; ++c)
          quoted += *c == '"' ? std::string("\"\"") : std::string(1, *c);
        drops += fmt::format("DROP {} IF EXISTS {}\";", type, quoted);
      }
  }
  if (auto f = run(db, "BEGIN;" + drops + createStatements())) {
    run(db, "ROLLBACK");
    return f;
  }
  Statement insert;
  int rc = sqlite3_prepare_v2(
      db, "INSERT INTO progress (key, type, value, checksum) VALUES (?1, ?2, ?3, ?4)", -1,
      &insert.stmt, nullptr);
  for (auto it = values.begin(); rc == SQLITE_OK && it != values.end(); ++it) {
    bindRow(insert.stmt, it->first, it->second);
    rc = sqlite3_step(insert.stmt);
    rc = rc == SQLITE_DONE ? sqlite3_reset(insert.stmt) : rc;
  }
  if (rc != SQLITE_OK) {
    Finding f = classify(db, rc);
    run(db, "ROLLBACK");
    return f;
  }
  // The rebuilt store must pass every check and hold the same values before it is committed: a
  // file whose schema pages are broken in a way the quick check misses can rebuild wrongly.
  StoreEntries rebuilt;
  FileState state;
  const Finding check = inspect(db, rebuilt, state);
  if (check.verdict != Verdict::ok || rebuilt != values) {
    run(db, "ROLLBACK");
    return Finding{Verdict::damaged,
                   "it cannot be rebuilt as a store of this version" +
                       (check.reason.empty() ? std::string() : " (" + check.reason + ")")};
  }
  return run(db, "COMMIT");
}

struct Opened {
  Connection connection;
  StoreEntries values;
  Finding finding;
  FileState state;
};

// Opens the existing `file`, takes its lock, checks it and reads every row. Nothing is written to
// the file before it passed the checks.
Opened openCheckedAsIs(const fs::path& file, Log& log);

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
  if (!f && !fresh && !(state.ours && state.version == kSchemaVersion)) f = migrate(db, o.values);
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
bool readSavedCopy(const fs::path& file, StoreEntries& values) {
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

std::unique_ptr<SqliteStore> SqliteStore::open(const fs::path& folder, Log& log,
                                               StoreEntries* saved, ProgressKeeping* keeping) {
  // Every way of failing is one line that ends the same way. A store that could not be opened
  // for writing but can be read still gives the game its saved progress.
  const fs::path file = folder / kFileName;
  auto refuse = [&log, &file, saved, keeping](const std::string& problem, bool readable = true,
                                              ProgressKeeping ifRead = ProgressKeeping::ReadOnly) {
    const bool read = saved && readable && readSavedCopy(file, *saved);
    if (keeping) *keeping = read ? ifRead : ProgressKeeping::NotKept;
    if (read)
      log.writef(
          "{}; the saved progress was read, and changes in this run are kept in memory "
          "only",
          problem);
    else
      log.writef("{}; progress will not be kept in this run", problem);
    return nullptr;
  };
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::string why = ec ? ec.message() : std::string();
  if (ec || !folderIsWritable(folder, why))
    return refuse(fmt::format("The data folder {} cannot be written ({})", folder.string(), why));

  // A store that is not there yet is built beside it and renamed into place, so a crash during
  // the first start never leaves an empty file behind.
  if (!fs::exists(file, ec)) why = createEmpty(folder / kStagedStoreName, file);
  if (!why.empty())
    return refuse(fmt::format("The progress store {} cannot be created ({})", file.string(), why));

  Opened opened = openChecked(file, log);
  if (opened.finding.verdict == Verdict::damaged) {
    const std::string damaged =
        fmt::format("The progress store {} is damaged ({})", file.string(), opened.finding.reason);
    opened.connection = Connection();  // closed before its file moves
    const fs::path aside = asideName(file);
    if (!moveAside(file, aside, why))
      return refuse(
          fmt::format("{} and cannot be moved aside to {} ({})", damaged, aside.string(), why),
          false);
    const fs::path backup = restoreNewestBackup(file);
    if (!backup.empty()) {
      log.writef("{}; it was moved to {}, and the backup {} was restored", damaged, aside.string(),
                 backup.string());
    } else if (why = createEmpty(folder / kStagedStoreName, file); why.empty()) {
      log.writef("{}; it was moved to {}, and as there is no good backup a fresh store was started",
                 damaged, aside.string());
    } else {
      return refuse(fmt::format("{}; it was moved to {}, and a fresh store cannot be created ({})",
                                damaged, aside.string(), why),
                    false);
    }
    opened = openChecked(file, log);
  }
  switch (opened.finding.verdict) {
    case Verdict::ok:
    case Verdict::fresh:
      break;
    case Verdict::busy:
      return refuse(
          fmt::format("The progress store {} is in use by another running game", file.string()),
          true, ProgressKeeping::InUse);
    case Verdict::damaged:
    case Verdict::failed:
      return refuse(fmt::format("The progress store {} cannot be opened ({})", file.string(),
                                opened.finding.reason));
  }
  std::unique_ptr<SqliteStore> store(new SqliteStore(file, opened.connection.release(), log));
  store->table() = std::move(opened.values);
  store->id_ = opened.state.id;
  if (!store->prepare()) {
    if (keeping) *keeping = ProgressKeeping::NotKept;
    return nullptr;
  }
  store->start(opened.state.lastWrite);
  return store;
}

SqliteStore::SqliteStore(fs::path file, sqlite3* db, Log& log)
    : file_(std::move(file)), db_(db), log_(log) {
  // Our own hook replaces SQLite's automatic checkpoint (which is itself a WAL hook).
  sqlite3_wal_hook(db_, &SqliteStore::walHook, this);
}

SqliteStore::~SqliteStore() {
  if (writer_.joinable()) {
    handOver(true);
    {
      std::lock_guard lock(mutex_);
      shared_.stop = true;
    }
    wake_.fetch_add(1);
    wake_.notify_one();
    writer_.join();
  }
  drainReports(true);
  const bool allSaved = !behind_ && !writerFailed_.load() && !failed_;
  for (sqlite3_stmt* stmt : {upsert_, eraseAll_, setMark_, begin_, commit_, rollback_})
    sqlite3_finalize(stmt);
  // The last connection to close checkpoints and removes the WAL; then the pending writes are all
  // in the synced database, and an orderly quit leaves one file.
  const bool closed = sqlite3_close(db_) == SQLITE_OK;
  journal_.close(allSaved && closed);
}

fs::path SqliteStore::pendingFile() const {
  return companion(file_, StoreJournal::kSuffix);
}

bool SqliteStore::prepare() {
  const std::pair<const char*, sqlite3_stmt**> statements[] = {
      {"INSERT OR REPLACE INTO progress (key, type, value, checksum) VALUES (?1, ?2, ?3, ?4)",
       &upsert_},
      {"DELETE FROM progress", &eraseAll_},
      {"UPDATE writes SET last_write = ?1, checksum = ?2", &setMark_},
      {"BEGIN", &begin_},
      {"COMMIT", &commit_},
      {"ROLLBACK", &rollback_}};
  int rc = SQLITE_OK;
  for (const auto& [sql, stmt] : statements)
    if (rc == SQLITE_OK)
      rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
  if (rc == SQLITE_OK) return true;
  log_.writef("The progress store {} cannot be used ({}); progress will not be kept in this run",
              file_.string(), messageOf(db_, rc));
  return false;
}

void SqliteStore::start(std::uint64_t lastWrite) {
  // The writes a killed game left pending go in first, with a number past every record in the
  // file, so no record of that run can be taken for one of this run; then the file is synced.
  const StoreJournal::Found pending = StoreJournal::read(pendingFile(), id_, lastWrite);
  applyChanges(pending.after, table());
  const std::uint64_t mark = std::max(lastWrite, pending.highest);
  // When that fails the values are in memory, and the records stay where they are (nothing is
  // written while behind) until a flush saves everything.
  const StoreChange* first = pending.after.data();
  if (mark != lastWrite &&
      !(commit(first, first + pending.after.size(), nullptr, mark) && checkpoint()))
    behind_ = true;
  drainReports(true);
  if (std::string problem = journal_.open(pendingFile(), id_, mark + 1); !problem.empty()) {
    reportFailure(fmt::format("keep its pending writes ({})", problem));
    behind_ = true;
  }
  committed_ = behind_ ? lastWrite : mark;
  appended_ = lastWoken_ = mark;
  cursor_.seq = mark + 1;
  failed_ = behind_;
  writer_ = std::thread([this] { writerLoop(); });
}

int SqliteStore::walHook(void* self, sqlite3*, const char*, int frames) {
  static_cast<SqliteStore*>(self)->walFrames_ = frames;
  return SQLITE_OK;
}

int SqliteStore::stepOnce(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

// ---- The game thread: never waits for the disk, SQLite or the writer.

void SqliteStore::saved(std::string_view key, const StoreValue& value) {
  record(StoreChange{0, false, std::string(key), value});
}

void SqliteStore::erased() {
  record(StoreChange{0, true, {}, 0});
}

void SqliteStore::record(StoreChange change) {
  catchUpIfSaved();
  if (!behind_ && writerFailed_.load()) behind_ = true;
  // After a failed write the files keep the state they had then; the flush writes everything
  // since in one transaction, so they never hold a later write without an earlier one.
  if (behind_) {
    changedSinceSnapshot_ = true;
    return;
  }
  if (std::string problem = journal_.append(change, committed_.load()); !problem.empty()) {
    behind_ = true;
    changedSinceSnapshot_ = true;
    reportFailure(change.eraseAll ? fmt::format("erase its keys ({})", problem)
                                  : fmt::format("save \"{}\" ({})", change.key, problem));
    return;
  }
  appended_.store(change.seq, std::memory_order_release);
  // The writer takes the writes at the end of the frame; a long run of them wakes it sooner.
  if (change.seq - lastWoken_ >= 256) wakeWriter();
}

void SqliteStore::flush() {
  catchUpIfSaved();
  if (!behind_ && writerFailed_.load()) behind_ = true;
  // A flush is all or nothing: behind, it hands over everything in memory to be written whole
  // (and synced, and backed up). Otherwise what was written before the flush is saved before it,
  // what comes after, after it.
  if (behind_) {
    snapshotWanted_ = true;
    changedSinceSnapshot_ = false;
  } else {
    localFlushes_.push_back(journal_.nextSeq() - 1);
  }
  // The flush reaches the writer before any later write does, so no later write can slip into
  // what this flush saves and backs up. The writer holds the lock only to swap its lists.
  handOver(true);
  drainReports(false);
}

void SqliteStore::endOfFrame(World&) {
  catchUpIfSaved();
  if (!localFlushes_.empty() || snapshotWanted_)
    handOver(false);
  else if (appended_.load() != lastWoken_)
    wakeWriter();
  drainReports(false);
}

void SqliteStore::waitForWriter() {
  handOver(true);
  const std::uint64_t asked = requestsHanded_;
  for (std::uint64_t done = done_.load(); done < asked; done = done_.load())
    done_.wait(done);
  drainReports(true);
  catchUpIfSaved();
}

bool SqliteStore::handOver(bool wait) {
  std::unique_lock lock(mutex_, std::defer_lock);
  if (wait)
    lock.lock();
  else if (!lock.try_lock())
    return false;  // the writer is taking its work: the next call hands it over
  shared_.flushes.insert(shared_.flushes.end(), localFlushes_.begin(), localFlushes_.end());
  localFlushes_.clear();
  if (snapshotWanted_) {
    shared_.snapshot = entries();
    shared_.snapshotSeq = journal_.nextSeq() - 1;
    snapshotAsked_ = ++shared_.requests;
    snapshotWanted_ = false;
  }
  requestsHanded_ = ++shared_.requests;
  lock.unlock();
  wakeWriter();
  return true;
}

void SqliteStore::wakeWriter() {
  lastWoken_ = appended_.load();
  wake_.fetch_add(1);
  wake_.notify_one();
}

void SqliteStore::catchUpIfSaved() {
  // A snapshot the writer saved, with nothing changed since, means the files hold everything.
  if (!behind_ || snapshotAsked_ == 0 || caughtUp_.load() < snapshotAsked_) return;
  snapshotAsked_ = 0;
  if (changedSinceSnapshot_) return;
  behind_ = false;
  writerFailed_ = false;
  failureReported_ = false;
  setKeeping(ProgressKeeping::Kept);
  log_.writef("The progress store {} is saved again; progress is kept", file_.string());
}

void SqliteStore::drainReports(bool wait) {
  if (!reportsWaiting_.load()) return;
  std::vector<std::string> reports;
  {
    std::unique_lock lock(mutex_, std::defer_lock);
    if (wait)
      lock.lock();
    else if (!lock.try_lock())
      return;
    reports.swap(shared_.reports);
    reportsWaiting_ = false;
  }
  for (const std::string& line : reports)
    reportFailure(line);
}

void SqliteStore::reportFailure(std::string_view what) {
  // The values stay in memory for this run; one line is enough to tell that the disk is failing.
  setKeeping(ProgressKeeping::Failing);
  if (failureReported_) return;
  failureReported_ = true;
  log_.writef(
      "The progress store {} could not {}; progress is not being kept until a flush succeeds "
      "(later failures are not reported)",
      file_.string(), what);
}

// ---- The writer thread.

// The writer yields to the game: woken, it waits for the game thread's time slice to end instead of
// taking its core, and it runs at a lower priority.
void lowerWriterPriority() {
#ifdef __linux__
  sched_param none{};
  pthread_setschedparam(pthread_self(), SCHED_BATCH, &none);
  setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
#endif
}

void SqliteStore::writerLoop() {
  lowerWriterPriority();
  std::vector<StoreChange> batch;
  std::vector<std::uint64_t> flushes;
  batch.reserve(kBatchRoom);
  flushes.reserve(16);
  for (;;) {
    const std::uint32_t seen = wake_.load();
    // How far the game has written is read before its flushes are taken: a flush handed over
    // before a write is then always seen together with that write.
    const std::uint64_t written = appended_.load(std::memory_order_acquire);
    std::optional<StoreEntries> snapshot;
    std::uint64_t snapshotSeq = 0, request = 0;
    bool stop = false;
    {
      std::lock_guard lock(mutex_);
      flushes.insert(flushes.end(), shared_.flushes.begin(), shared_.flushes.end());
      shared_.flushes.clear();
      snapshot.swap(shared_.snapshot);
      snapshotSeq = shared_.snapshotSeq;
      request = shared_.requests;
      stop = shared_.stop;
    }
    if (request == done_.load() && written < cursor_.seq && flushes.empty()) {
      if (stop) return;
      wake_.wait(seen);
      continue;
    }
    readWritten(written, batch);
    // Each flush saves and syncs what was written before it, and refreshes the backup. A flush
    // whose writes have not all been read yet waits for the next round.
    const StoreChange* from = batch.data();
    const StoreChange* end = batch.data() + batch.size();
    auto flush = flushes.begin();
    for (; flush != flushes.end() && *flush <= written; ++flush) {
      const std::uint64_t last = *flush;
      const StoreChange* to =
          std::find_if(from, end, [last](const StoreChange& c) { return c.seq > last; });
      commitBatch(from, to);
      syncAndBackUp();
      from = to;
    }
    flushes.erase(flushes.begin(), flush);
    commitBatch(from, end);
    if (snapshot) {
      if (commit(nullptr, nullptr, &*snapshot, snapshotSeq)) {
        failed_ = false;
        committed_ = snapshotSeq;
        cursor_.seq = snapshotSeq + 1;
        caughtUp_ = request;
        syncAndBackUp();
      } else {
        failed_ = true;
      }
    }
    if (failed_) writerFailed_ = true;
    if (!failed_ && walFrames_.load() >= kWalCheckpointFrames) checkpoint();
    batch.clear();
    if (!flushes.empty()) continue;  // done once the waiting flush is saved too
    done_ = request;
    done_.notify_all();
  }
}

void SqliteStore::readWritten(std::uint64_t through, std::vector<StoreChange>& batch) {
  // After a failure the records are not needed: a snapshot of everything takes their place.
  if (failed_) {
    cursor_.seq = std::max(cursor_.seq, through + 1);
    return;
  }
  StoreChange change;
  while (cursor_.seq <= through) {
    if (!journal_.readNext(cursor_, change)) {
      report(fmt::format("find its pending write {}", cursor_.seq));
      failed_ = true;
      return;
    }
    batch.push_back(std::move(change));
  }
}

void SqliteStore::commitBatch(const StoreChange* first, const StoreChange* last) {
  // After a failure nothing but a snapshot of everything is written.
  if (first == last || failed_) return;
  if (commit(first, last, nullptr, (last - 1)->seq))
    committed_ = (last - 1)->seq;
  else
    failed_ = true;
}

void SqliteStore::syncAndBackUp() {
  // Neither the checkpoint nor the backup runs on a file that is behind.
  if (!failed_ && checkpoint()) refreshBackup();
}

bool SqliteStore::commit(const StoreChange* first, const StoreChange* last,
                         const StoreEntries* whole, std::uint64_t lastSeq) {
  int rc = stepOnce(begin_);
  if (whole && rc == SQLITE_OK) rc = stepOnce(eraseAll_);
  if (whole)
    for (auto it = whole->begin(); rc == SQLITE_OK && it != whole->end(); ++it) {
      bindRow(upsert_, it->first, it->second);
      rc = stepOnce(upsert_);
    }
  // Within one transaction only the last value of a key counts, and nothing before an erase.
  const StoreChange* from = first;
  bool erase = false;
  for (const StoreChange* it = first; it != last; ++it)
    if (it->eraseAll) {
      from = it + 1;
      erase = true;
    }
  if (erase && rc == SQLITE_OK) rc = stepOnce(eraseAll_);
  // The changes by key, each key's in the order written, in a list the writer keeps.
  latest_.clear();
  for (const StoreChange* it = from; it != last; ++it)
    latest_.push_back(it);
  std::sort(latest_.begin(), latest_.end(), [](const StoreChange* a, const StoreChange* b) {
    const int order = a->key.compare(b->key);
    return order != 0 ? order < 0 : a < b;
  });
  for (std::size_t i = 0; rc == SQLITE_OK && i < latest_.size(); ++i) {
    if (i + 1 < latest_.size() && latest_[i + 1]->key == latest_[i]->key) continue;
    bindRow(upsert_, latest_[i]->key, latest_[i]->value);
    rc = stepOnce(upsert_);
  }
  if (rc == SQLITE_OK) {
    sqlite3_bind_int64(setMark_, 1, static_cast<std::int64_t>(lastSeq));
    sqlite3_bind_int64(setMark_, 2, markHash(id_, lastSeq));
    rc = stepOnce(setMark_);
  }
  if (rc == SQLITE_OK) rc = stepOnce(commit_);
  if (rc == SQLITE_OK) return true;
  const std::string message = messageOf(db_, rc);
  if (!sqlite3_get_autocommit(db_)) stepOnce(rollback_);
  report(whole || first == last ? fmt::format("save its keys ({})", message)
                                : fmt::format("save \"{}\" ({})", first->key, message));
  return false;
}

void SqliteStore::report(std::string text) {
  std::lock_guard lock(mutex_);
  shared_.reports.push_back(std::move(text));
  reportsWaiting_ = true;
}

bool SqliteStore::checkpoint() {
  // With synchronous=NORMAL a checkpoint syncs the WAL, copies it in and syncs the database; the
  // next commit starts the WAL from its beginning again.
  const int rc =
      sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    report(fmt::format("checkpoint ({})", messageOf(db_, rc)));
    return false;
  }
  walFrames_ = 0;
  return true;
}

bool SqliteStore::refreshBackup() {
  // The previous backup is kept as the older one; a copy that fails its check replaces nothing.
  const fs::path folder = file_.parent_path();
  const fs::path backup = folder / kBackupName;
  std::error_code ec;
  if (fs::exists(backup, ec)) fs::rename(backup, folder / kOlderBackupName, ec);
  std::string problem = ec ? ec.message() : copyInPlace(db_, folder / kStagedBackupName, backup);
  if (problem.empty()) return true;
  report(fmt::format("refresh its backup ({})", problem));
  return false;
}

}  // namespace aloft
