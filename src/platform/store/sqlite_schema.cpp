#include "platform/store/sqlite_schema.h"

#include <fmt/format.h>

#include <cstring>
#include <random>

namespace aloft::sqlite_file {

namespace {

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
// it holds, with their checksum (version 3).
constexpr const char* kCreateWrites3 = R"sql(
  CREATE TABLE writes (
    store_id   INTEGER NOT NULL,
    last_write INTEGER NOT NULL,
    checksum   INTEGER NOT NULL
  );
)sql";

// Version 4 on: and the sum of every row's checksum, so a row removed or added behind the game's
// back is found like a changed one.
constexpr const char* kCreateWrites = R"sql(
  CREATE TABLE writes (
    store_id   INTEGER NOT NULL,
    last_write INTEGER NOT NULL,
    rows_sum   INTEGER NOT NULL,
    checksum   INTEGER NOT NULL
  );
)sql";

}  // namespace

std::int64_t markHash(std::uint64_t id, std::uint64_t seq, std::uint64_t rowsSum) {
  std::uint64_t h = 0x6A09E667F3BCC908ull;
  for (std::uint64_t word : {id, seq, rowsSum}) {
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 31;
  }
  return static_cast<std::int64_t>(h);
}

namespace {

// The checksum of a version 3 file's row of writes, which had no sum of the rows.
std::int64_t markHash3(std::uint64_t id, std::uint64_t seq) {
  std::uint64_t h = 0x6A09E667F3BCC908ull;
  for (std::uint64_t word : {id, seq}) {
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 31;
  }
  return static_cast<std::int64_t>(h);
}

std::string insertMark(int version, std::uint64_t id, std::uint64_t seq, std::uint64_t rowsSum) {
  const auto i64 = [](std::uint64_t v) { return static_cast<std::int64_t>(v); };
  if (version == 3)
    return fmt::format("INSERT INTO writes VALUES ({}, {}, {});", i64(id), i64(seq),
                       markHash3(id, seq));
  return fmt::format("INSERT INTO writes VALUES ({}, {}, {}, {});", i64(id), i64(seq), i64(rowsSum),
                     markHash(id, seq, rowsSum));
}

std::uint64_t newStoreId() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

std::string createStatements(int version, const FileState* keep, std::uint64_t rowsSum) {
  std::string sql = kCreateProgress;
  if (version >= 3)
    sql += std::string(version == 3 ? kCreateWrites3 : kCreateWrites) +
           insertMark(version, keep && keep->id ? keep->id : newStoreId(),
                      keep && keep->id ? keep->lastWrite : 0, rowsSum);
  return sql + "PRAGMA application_id=" + std::to_string(kApplicationId) +
         "; PRAGMA user_version=" + std::to_string(version) + ";";
}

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
namespace {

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
  static const std::string schemas[] = {schemaOfVersion(2), schemaOfVersion(3), schemaOfVersion(4)};
  for (int version = 2; version <= kSchemaVersion; ++version)
    if (schema == schemas[version - 2]) return version;
  return 0;
}

}  // namespace

std::optional<Finding> readMark(sqlite3* db, FileState& state) {
  Statement mark;
  const bool withSum = state.version != 3;
  if (sqlite3_prepare_v2(db,
                         withSum ? "SELECT store_id, last_write, checksum, rows_sum FROM writes"
                                 : "SELECT store_id, last_write, checksum, 0 FROM writes",
                         -1, &mark.stmt, nullptr) != SQLITE_OK)
    return Finding{Verdict::damaged, "its table of writes cannot be read"};
  int rows = 0;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(mark.stmt)) == SQLITE_ROW) {
    ++rows;
    state.id = static_cast<std::uint64_t>(sqlite3_column_int64(mark.stmt, 0));
    state.lastWrite = static_cast<std::uint64_t>(sqlite3_column_int64(mark.stmt, 1));
    state.rowsSum = static_cast<std::uint64_t>(sqlite3_column_int64(mark.stmt, 3));
    const std::int64_t expected = withSum ? markHash(state.id, state.lastWrite, state.rowsSum)
                                          : markHash3(state.id, state.lastWrite);
    bool integers = true;
    for (int column = 0; column < 4; ++column)
      integers = integers && sqlite3_column_type(mark.stmt, column) == SQLITE_INTEGER;
    if (!integers || sqlite3_column_int64(mark.stmt, 2) != expected)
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
  std::uint64_t sum = 0;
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
    if (sealed) sum += static_cast<std::uint64_t>(sqlite3_column_int64(rows.stmt, 3));
    values[std::move(name)] = std::move(*value);
  }
  if (rc != SQLITE_DONE) return classify(db, rc);
  if (sealed && state.version >= 4 && sum != state.rowsSum)
    return {Verdict::damaged,
            "its rows do not add up to its checksum (a row was removed or added)"};
  return {Verdict::ok, {}};
}

// Rebuilds an older or hand-made store as the current version in one transaction: the same keys
// and values (rows of no valid kind, which read as absent, are dropped), each with its checksum.
// A failure leaves the file as it was.
std::optional<Finding> migrate(sqlite3* db, const StoreEntries& values, const FileState& was) {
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
  // A store of version 3 keeps its identity and its mark, so the writes a killed game left pending
  // still go in after the rebuild.
  std::uint64_t sum = 0;
  for (const auto& [key, value] : values)
    sum += static_cast<std::uint64_t>(rowHash(key, value));
  if (auto f = run(db, "BEGIN;" + drops + createStatements(kSchemaVersion, &was, sum))) {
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

}  // namespace aloft::sqlite_file
