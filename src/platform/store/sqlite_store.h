#pragma once
// The progress store on SQLite: the file "progress.db" in the data folder, one row per key with
// its type and value.
//
// Durability without stalls. The file is in WAL mode with synchronous=NORMAL: every write is its
// own transaction and reaches the database (the WAL) at once, so it survives a crash of the game,
// but no write waits for the disk. SQLite's automatic checkpoint is off; flush() checkpoints
// instead (the WAL is synced, copied into the database, the database synced, and the WAL
// restarted, whose header sync would otherwise fall on the next write) and then refreshes the
// backup beside the file. The program flushes at every scene load; should a run go 4096 writes
// without one, the end of that frame checkpoints (without the backup) so the WAL stays small.
//
// The connection holds the file's lock for its whole life (locking_mode=EXCLUSIVE): a second
// game on the same folder cannot interleave writes behind this one's back and gets an in-memory
// store instead.
//
// Checksums. Every row carries a checksum of its key, kind and value, written in the same statement
// (so a write still changes one page), and opening verifies every row, so a flipped bit in a row
// is found at the next start. Older files (schema version 1, or a table made by hand) are rebuilt
// as the current version in one transaction, keeping every key.
//
// A failed write (a full disk) leaves the file as it was; from then on nothing is written until
// the next flush, which saves everything in one transaction or nothing. The file never holds a
// later write without an earlier one, and the log says once that progress is not being kept.
//
// Opening checks the file before changing a byte of it. A file that is empty, is not a database,
// is not a progress store, fails SQLite's quick check, its schema or a row's checksum is moved
// aside (same folder, date and time in its name, its WAL beside it), and the newest backup that
// passes the same checks is restored; without one a fresh store starts. The damaged file is never
// overwritten or deleted.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace aloft {

class SqliteStore final : public Store {
 public:
  static constexpr const char* kFileName = "progress.db";
  static constexpr const char* kBackupName = "progress-backup.db";
  static constexpr const char* kOlderBackupName = "progress-backup-older.db";
  static constexpr int kWalCheckpointFrames = 4096;  // frames (pages) in the WAL, about 16 MiB
  static constexpr int kWalKeptBytes = 4 << 20;      // WAL size kept allocated across checkpoints

  // Opens or creates the store in `folder`, creating the folder. Returns null when the folder or
  // the file cannot be used; every problem, and every repair, is one line in `log`. When it
  // returns null but the saved progress can still be read (a read-only folder or file, a store
  // in use by another game), the values go to `saved`.
  static std::unique_ptr<SqliteStore> open(const std::filesystem::path& folder, Log& log,
                                           StoreEntries* saved = nullptr);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  void flush() override;
  bool persistent() const override { return true; }
  void endOfFrame(World&) override;

  const std::filesystem::path& file() const { return file_; }
  // Frames in the WAL since the last checkpoint.
  int walFrames() const { return walFrames_; }

 protected:
  void saved(std::string_view key, const StoreValue& value) override;
  void erased() override;

 private:
  SqliteStore(std::filesystem::path file, sqlite3* db, Log& log);
  bool prepare();
  void checkpoint();
  void refreshBackup();
  void reportFailure(std::string_view what);
  static int walHook(void* self, sqlite3* db, const char* name, int frames);
  static int stepOnce(sqlite3_stmt* stmt);
  // True when `rc` is a failure: the open transaction is rolled back and the failure reported.
  bool failed(int rc, std::string_view what);
  bool catchUp();

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* eraseAll_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  Log& log_;
  int walFrames_ = 0;
  bool failureReported_ = false;
  bool behind_ = false;  // a write failed: the file holds an earlier state than memory
};

}  // namespace aloft
