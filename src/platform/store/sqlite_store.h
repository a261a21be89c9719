#pragma once
// The progress store on SQLite: the file "progress.db" in the data folder, one row per key with
// its type and value.
//
// Writes without stalls. No write and no flush waits for the disk or for SQLite: a write goes to
// the table in memory and to the pending writes beside the file (store_journal.h), which outlive
// the game being killed the moment the write returns, and is handed to the store's writer thread.
// That thread commits what it was handed in one transaction per batch (WAL mode,
// synchronous=NORMAL, the number of the batch's last write in the same transaction), checkpoints
// the WAL once it holds kWalCheckpointFrames frames, so it stays small, and at a flush syncs the
// database (a checkpoint) and refreshes the backup beside the file when anything changed since the
// backup was made. The program flushes at every
// scene load; closing the store waits for the writer and leaves the database alone in the folder.
//
// One game per data folder: the store holds the folder's lock (folder_lock.h) for its whole life,
// and its connection the file's own lock (locking_mode=EXCLUSIVE) too. A second game on the same
// folder waits a moment, then runs on a copy of the saved progress in memory and says so.
//
// Checksums. Every row carries a checksum of its key, kind and value, written in the same statement
// (so a write still changes one page), and the file keeps the sum of them all with its record of
// writes. Opening verifies every row and the sum, so a flipped bit in a row, and a row removed or
// added behind the game's back, is found at the next start. Older files (schema versions 1 to 3,
// or a table made by hand) are rebuilt
// as the current version in one transaction, keeping every key.
//
// Small disks. The pending writes start small and grow only while the writer is behind; when
// they cannot grow (or be made at all), the store writes through the database directly: each
// frame's changes in one transaction at its end, and nothing is lost but what a crash catches in
// that frame. A commit the disk has no room for checkpoints the WAL and tries once more, so a
// disk with about 1 MiB free keeps working. A failed database write leaves the files as they
// were; from then on nothing is written until the next flush, which saves everything in one
// transaction or nothing. The file never holds a later write without an earlier one, and the log
// warns once that progress is not being kept (the player sees the progress notice).
//
// Opening checks the file before changing a byte of it. A file that is empty, is not a database,
// is not a progress store, fails SQLite's quick check, its schema or a row's checksum is moved
// aside (same folder, date and time in its name, its WAL beside it), and the newest backup that
// passes the same checks is restored; without one a fresh store starts. The damaged file is never
// overwritten or deleted.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/folder_lock.h"
#include "platform/store/store.h"
#include "platform/store/store_journal.h"

struct sqlite3;
struct sqlite3_stmt;

namespace aloft {

class SqliteStore final : public Store {
 public:
  static constexpr const char* kFileName = "progress.db";
  static constexpr const char* kBackupName = "progress-backup.db";
  static constexpr const char* kOlderBackupName = "progress-backup-older.db";
  static constexpr int kWalCheckpointFrames = 1024;  // frames (pages) in the WAL, about 4 MiB
  static constexpr int kWalKeptBytes = 4 << 20;      // WAL size kept allocated across checkpoints
  // How long a second game waits for the folder: long enough for a game that is quitting.
  static constexpr std::chrono::milliseconds kLockWait{1500};

  // Opens or creates the store in `folder`, creating the folder, and applies the pending writes a
  // killed game left. Returns null when the folder or the file cannot be used; every problem, and
  // every repair, is one line in `log`. When it returns null but the saved progress can still be
  // read (a read-only folder or file, a store in use by another game), the values go to `saved`;
  // `keeping` says what became of them.
  // A second game waits up to `lockWait` for the first to let go of the folder.
  static std::unique_ptr<SqliteStore> open(const std::filesystem::path& folder, Log& log,
                                           StoreEntries* saved = nullptr,
                                           ProgressKeeping* keeping = nullptr,
                                           std::chrono::milliseconds lockWait = kLockWait);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // Asks the writer to commit everything so far, sync it and refresh the backup; returns at once.
  void flush() override;
  bool persistent() const override { return true; }
  // Hands the writer what it could not take during the frame and logs what it reported.
  void endOfFrame(World&) override;
  // Waits until the writer has done everything asked of it so far (tests, benchmarks, quitting).
  void waitForWriter();

  const std::filesystem::path& file() const { return file_; }
  std::filesystem::path pendingFile() const;
  // Frames in the WAL since the last checkpoint.
  int walFrames() const { return walFrames_.load(); }
  // Bytes of the pending writes' file.
  std::uint64_t pendingBytes() const { return journal_.fileBytes(); }

 protected:
  void saved(std::string_view key, const StoreValue& value) override;
  void erased() override;
  // One transaction in place of everything, synced, which the game thread waits for: a write
  // made after it can never reach the file before it.
  bool replaced() override;

 private:
  // What the game thread asks of the writer, and what the writer reports back; behind `mutex_`.
  struct Shared {
    std::optional<StoreEntries> snapshot;  // everything, after a failure: written whole
    std::uint64_t snapshotSeq = 0;
    bool snapshotSynced = false;         // a flush: synced and backed up once saved
    std::vector<std::uint64_t> flushes;  // each: the last write it saves
    std::uint64_t requests = 0;          // hand-overs, numbered
    std::vector<std::string> reports;    // failures, for the log
    std::vector<std::string> warnings;   // what went wrong without costing progress
    bool stop = false;
  };

  SqliteStore(std::filesystem::path file, sqlite3* db, Log& log);
  bool prepare();
  // Applies the pending writes a killed game left and starts the writer.
  void start(std::uint64_t lastWrite);
  // Game thread.
  void record(StoreChange change);
  bool handOver(bool wait);
  void wakeWriter();
  void drainReports(bool wait);
  void catchUpIfSaved();
  void reportFailure(std::string_view what);
  void warnOnce(std::string_view what);
  // The pending writes cannot be kept: from now on each frame's changes go to the writer whole.
  void writeDirectly(std::string_view problem);
  // Writer thread (and opening, before it starts).
  void writerLoop();
  void readWritten(std::uint64_t through, std::vector<StoreChange>& batch);
  void commitBatch(const StoreChange* first, const StoreChange* last);
  void syncAndBackUp();
  // One transaction: everything in `whole` (when given) in place of what the file holds, then the
  // changes, and `lastSeq` as the last pending write the file holds.
  bool commit(const StoreChange* first, const StoreChange* last, const StoreEntries* whole,
              std::uint64_t lastSeq, bool mayRetry = true);
  bool checkpoint();
  bool refreshBackup();
  // Writes one row in the open transaction, keeping `sum` the sum of the rows' checksums.
  int replaceRow(std::string_view key, const StoreValue& value, std::uint64_t& sum);
  void report(std::string text);
  void warn(std::string text);
  static int walHook(void* self, sqlite3* db, const char* name, int frames);
  static int stepOnce(sqlite3_stmt* stmt);

  std::filesystem::path file_;
  FolderLock lock_;  // held for the store's whole life, let go after the database is closed
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* eraseAll_ = nullptr;
  sqlite3_stmt* setMark_ = nullptr;
  sqlite3_stmt* rowChecksum_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  Log& log_;
  std::uint64_t id_ = 0;  // the database's identity, which its pending writes carry
  std::atomic<int> walFrames_{0};

  // Game thread only.
  StoreJournal journal_;
  std::vector<std::uint64_t> localFlushes_;  // not handed over yet (the writer held the lock)
  std::uint64_t lastWoken_ = 0;              // the last write the writer was woken for
  bool snapshotWanted_ = false;
  bool snapshotSynced_ = false;
  bool direct_ = false;              // no pending writes: changes reach the database at frame ends
  bool directChanged_ = false;       // direct_: a change since the last snapshot handed over
  std::uint64_t snapshotAsked_ = 0;  // the number of the snapshot handed over, 0 for none
  bool changedSinceSnapshot_ = false;
  bool failureReported_ = false;
  bool warned_ = false;  // one warning line a run is enough
  bool behind_ = false;  // a write failed: the files hold an earlier state than memory
  std::uint64_t requestsHanded_ = 0;

  // Between the threads.
  std::mutex mutex_;
  Shared shared_;
  std::atomic<std::uint32_t> wake_{0};
  std::atomic<std::uint64_t> appended_{0};   // the last write in the pending writes' file
  std::atomic<std::uint64_t> committed_{0};  // the last write the database holds
  std::atomic<std::uint64_t> done_{0};       // the last hand-over the writer finished
  std::atomic<std::uint64_t> caughtUp_{0};   // the last snapshot the writer saved
  std::atomic<bool> writerFailed_{false};
  std::atomic<bool> reportsWaiting_{false};
  std::thread writer_;
  bool writesInPlace_ = false;  // no writer thread: the game thread does its work when it wakes it

  // Writer thread only.
  bool failed_ = false;  // the database is behind: nothing but a snapshot is written
  std::vector<const StoreChange*> latest_;  // commit(): a batch's changes sorted by key
  StoreJournal::Cursor cursor_;
  std::uint64_t rowsSum_ = 0;  // the sum of the checksums of the rows the file holds
  // The backup holds what the database holds (a new, empty store needs none): a flush with
  // nothing new leaves both backups as they are, instead of copying the same state over the older
  // one.
  bool backupCurrent_ = false;
};

}  // namespace aloft