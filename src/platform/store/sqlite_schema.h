#pragma once
// The progress store's file on SQLite: its schema, the checks that tell a sound store from a
// damaged one, and the rebuilding of older stores as the current version. Nothing here keeps state.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/store/store.h"

namespace aloft::sqlite_file {

constexpr std::int32_t kApplicationId = 0x416C4674;  // "AlFt" in the file header
// 1: key, type and value. 2: and each row's checksum. 3: and the number of the last pending write
// the file holds. 4: and the sum of the rows' checksums.
constexpr int kSchemaVersion = 4;

// The checksum of the row of writes: the file's identity, the number of its last pending write and
// the sum of its rows' checksums.
std::int64_t markHash(std::uint64_t id, std::uint64_t seq, std::uint64_t rowsSum);

struct FileState;
// The statements that make a store of `version` with no rows yet (`rowsSum` says what the rows
// added next will sum to); a new identity, or the one `keep` has.
std::string createStatements(int version = kSchemaVersion, const FileState* keep = nullptr,
                             std::uint64_t rowsSum = 0);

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

// The error SQLite gave for `code`, in words.
std::string messageOf(sqlite3* db, int code);
// What an SQLite result code says: the file's fault, the machine's, or another game's lock.
Finding classify(sqlite3* db, int code);
// Runs `sql` (statements without results, or whose results do not matter).
std::optional<Finding> run(sqlite3* db, const std::string& sql);
// The first column of the first row of `sql`, as text.
std::optional<Finding> queryText(sqlite3* db, const char* sql, std::string& out);
// A row's checksum: FNV-1a over its key, kind and value, then mixed.
std::int64_t rowHash(std::string_view key, const StoreValue& value);
// Binds a row's key, kind, value and checksum to parameters 1 to 4 (the texts must outlive the
// step).
void bindRow(sqlite3_stmt* stmt, std::string_view key, const StoreValue& value);

// What the header says of a file.
struct FileState {
  bool ours = false;            // the game's application id
  int version = 0;              // its schema version; 0 before a schema was made
  std::uint64_t id = 0;         // its identity (version 3 on)
  std::uint64_t lastWrite = 0;  // the last pending write it holds
  std::uint64_t rowsSum = 0;    // the sum of its rows' checksums (version 4 on)
};

// The one row of the writes table, with its checksum.
std::optional<Finding> readMark(sqlite3* db, FileState& state);
// Quick check, schema and every row with its checksum, reading only. `values` receives the rows.
Finding inspect(sqlite3* db, StoreEntries& values, FileState& state);
// Rebuilds an older or hand-made store as the current version in one transaction: the same keys
// and values (rows of no valid kind, which read as absent, are dropped), each with its checksum.
// A failure leaves the file as it was.
std::optional<Finding> migrate(sqlite3* db, const StoreEntries& values, const FileState& was);

}  // namespace aloft::sqlite_file
