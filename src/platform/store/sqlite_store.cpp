#include "platform/store/sqlite_store.h"

#include <pthread.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/threads.h"
#include "platform/store/folder_lock.h"
#include "platform/store/sqlite_repair.h"
#include "platform/store/sqlite_schema.h"

namespace aloft {

using namespace sqlite_file;

namespace {

namespace fs = std::filesystem;

// Writes a batch holds before its vector grows (which the game thread would pay for while the
// writer falls behind).
constexpr std::size_t kBatchRoom = 4096;

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const fs::path& folder, Log& log,
                                               StoreEntries* saved, ProgressKeeping* keeping,
                                               std::chrono::milliseconds lockWait) {
  // Every way of failing is one line that ends the same way. A store that could not be opened
  // for writing but can be read still gives the game its saved progress.
  const fs::path file = folder / kFileName;
  auto refuse = [&log, &file, saved, keeping](const std::string& problem, bool readable = true,
                                              ProgressKeeping ifRead = ProgressKeeping::ReadOnly) {
    const bool read = saved && readable && readSavedCopy(file, *saved);
    if (keeping) *keeping = read ? ifRead : ProgressKeeping::NotKept;
    if (read)
      log.warnf(
          "{}; the saved progress was read, and changes in this run are kept in memory "
          "only",
          problem);
    else
      log.warnf("{}; progress will not be kept in this run", problem);
    return nullptr;
  };
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::string why = ec ? ec.message() : std::string();
  if (ec || !folderIsWritable(folder, why))
    return refuse(fmt::format("The data folder {} cannot be written ({})", folder.string(), why));

  // The folder's lock before anything else: two games started together never both build, repair
  // or write the store, and exactly one of them keeps its progress.
  FolderLock lock;
  switch (lock.take(folder, lockWait, why)) {
    case FolderLock::Outcome::Taken:
      break;
    case FolderLock::Outcome::Held:
      return refuse(fmt::format("The progress store {} is in use by another running game{}",
                                file.string(), why.empty() ? "" : " (process " + why + ")"),
                    true, ProgressKeeping::InUse);
    case FolderLock::Outcome::Failed:
      return refuse(fmt::format("The data folder {} cannot be locked for this game ({})",
                                folder.string(), why));
  }
  why.clear();

  // A store that is not there yet is built beside it and renamed into place, so a crash during
  // the first start never leaves an empty file behind.
  const bool created = !fs::exists(file, ec);
  if (created) why = createEmpty(folder / kStagedStoreName, file);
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
  store->lock_ = std::move(lock);
  store->table() = std::move(opened.values);
  store->id_ = opened.state.id;
  store->rowsSum_ = opened.state.rowsSum;
  store->backupCurrent_ = created && !fs::exists(folder / kBackupName, ec);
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
  if (direct_ && directChanged_ && !behind_) snapshotWanted_ = true;
  if (writer_.joinable()) {
    handOver(true);
    {
      std::lock_guard lock(mutex_);
      shared_.stop = true;
    }
    wake_.fetch_add(1);
    wake_.notify_one();
    writer_.join();
  } else if (writesInPlace_) {
    handOver(true);
  }
  drainReports(true);
  const bool allSaved = !behind_ && !writerFailed_.load() && !failed_;
  for (sqlite3_stmt* stmt :
       {upsert_, eraseAll_, setMark_, rowChecksum_, begin_, commit_, rollback_})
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
      {"UPDATE writes SET last_write = ?1, rows_sum = ?2, checksum = ?3", &setMark_},
      {"SELECT checksum FROM progress WHERE key = ?1", &rowChecksum_},
      {"BEGIN", &begin_},
      {"COMMIT", &commit_},
      {"ROLLBACK", &rollback_}};
  int rc = SQLITE_OK;
  for (const auto& [sql, stmt] : statements)
    if (rc == SQLITE_OK)
      rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
  if (rc == SQLITE_OK) return true;
  log_.warnf("The progress store {} cannot be used ({}); progress will not be kept in this run",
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
  // Behind, the file keeps its records: the database lacks them until a flush saves everything.
  if (std::string problem = journal_.open(pendingFile(), id_, mark + 1, behind_); !problem.empty())
    writeDirectly(problem);
  committed_ = behind_ ? lastWrite : mark;
  appended_ = lastWoken_ = mark;
  cursor_.seq = mark + 1;
  failed_ = behind_;
  if constexpr (kHasThreads)
    writer_ = std::thread([this] { writerLoop(); });
  else
    writesInPlace_ = true;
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

bool SqliteStore::replaced() {
  // Not through the pending writes: a kill while they were written would leave an erase and only
  // part of the new keys to apply at the next start. The snapshot's transaction marks every
  // pending write so far as done, so none of them is applied over the new keys either.
  catchUpIfSaved();
  snapshotWanted_ = true;
  snapshotSynced_ = true;
  directChanged_ = false;
  changedSinceSnapshot_ = false;
  handOver(true);
  const std::uint64_t asked = snapshotAsked_;
  waitForWriter();
  return caughtUp_.load() >= asked;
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
  if (direct_) {
    directChanged_ = true;
    return;
  }
  if (std::string problem = journal_.append(change, committed_.load()); !problem.empty()) {
    writeDirectly(problem);
    directChanged_ = true;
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
  if (behind_ || direct_) {
    snapshotWanted_ = true;
    snapshotSynced_ = true;
    directChanged_ = false;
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
  // Without pending writes, what a frame changed goes to the database at its end, unsynced.
  if (direct_ && directChanged_ && !behind_) {
    snapshotWanted_ = true;
    directChanged_ = false;
  }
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
    shared_.snapshotSynced = snapshotSynced_;
    snapshotSynced_ = false;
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
  // Without a writer thread its work is done here, before the frame goes on.
  if (writesInPlace_) writerLoop();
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
  std::vector<std::string> warnings;
  {
    std::unique_lock lock(mutex_, std::defer_lock);
    if (wait)
      lock.lock();
    else if (!lock.try_lock())
      return;
    reports.swap(shared_.reports);
    warnings.swap(shared_.warnings);
    reportsWaiting_ = false;
  }
  for (const std::string& line : reports)
    reportFailure(line);
  for (const std::string& line : warnings)
    warnOnce(line);
}

void SqliteStore::warnOnce(std::string_view what) {
  if (warned_) return;
  warned_ = true;
  log_.warnf(
      "The progress store {} could not {}; progress is still kept (later such problems are "
      "not reported)",
      file_.string(), what);
}

void SqliteStore::writeDirectly(std::string_view problem) {
  if (direct_) return;
  direct_ = true;
  // Progress is still kept; only the last changes before a crash could be lost.
  log_.warnf(
      "The progress store {} cannot keep its pending writes ({}); each frame's changes are saved "
      "to the database at the frame's end instead",
      file_.string(), problem);
}

void SqliteStore::reportFailure(std::string_view what) {
  // The values stay in memory for this run; one line is enough to tell that the disk is failing.
  setKeeping(ProgressKeeping::Failing);
  if (failureReported_) return;
  failureReported_ = true;
  log_.warnf(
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
  if (!writesInPlace_) lowerWriterPriority();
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
    bool stop = false, snapshotSynced = false;
    {
      std::lock_guard lock(mutex_);
      flushes.insert(flushes.end(), shared_.flushes.begin(), shared_.flushes.end());
      shared_.flushes.clear();
      snapshot.swap(shared_.snapshot);
      snapshotSeq = shared_.snapshotSeq;
      snapshotSynced = shared_.snapshotSynced;
      request = shared_.requests;
      stop = shared_.stop;
    }
    if (request == done_.load() && written < cursor_.seq && flushes.empty()) {
      if (stop || writesInPlace_) return;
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
        if (snapshotSynced) syncAndBackUp();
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
  if (!failed_ && checkpoint() && !backupCurrent_) backupCurrent_ = refreshBackup();
}

bool SqliteStore::commit(const StoreChange* first, const StoreChange* last,
                         const StoreEntries* whole, std::uint64_t lastSeq, bool mayRetry) {
  // The sum of the rows' checksums follows every row that goes, comes or changes.
  std::uint64_t sum = rowsSum_;
  int rc = stepOnce(begin_);
  if (whole && rc == SQLITE_OK) rc = stepOnce(eraseAll_);
  if (whole) sum = 0;
  if (whole)
    for (auto it = whole->begin(); rc == SQLITE_OK && it != whole->end(); ++it)
      rc = replaceRow(it->first, it->second, sum);
  // Within one transaction only the last value of a key counts, and nothing before an erase.
  const StoreChange* from = first;
  bool erase = false;
  for (const StoreChange* it = first; it != last; ++it)
    if (it->eraseAll) {
      from = it + 1;
      erase = true;
    }
  if (erase && rc == SQLITE_OK) rc = stepOnce(eraseAll_);
  if (erase) sum = 0;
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
    rc = replaceRow(latest_[i]->key, latest_[i]->value, sum);
  }
  if (rc == SQLITE_OK) {
    sqlite3_bind_int64(setMark_, 1, static_cast<std::int64_t>(lastSeq));
    sqlite3_bind_int64(setMark_, 2, static_cast<std::int64_t>(sum));
    sqlite3_bind_int64(setMark_, 3, markHash(id_, lastSeq, sum));
    rc = stepOnce(setMark_);
  }
  if (rc == SQLITE_OK) rc = stepOnce(commit_);
  if (rc == SQLITE_OK) {
    rowsSum_ = sum;
    backupCurrent_ = false;
    return true;
  }
  const std::string message = messageOf(db_, rc);
  if (!sqlite3_get_autocommit(db_)) stepOnce(rollback_);
  // A disk too full for the WAL to grow: the WAL is copied into the database and restarted from
  // its beginning, so the commit can reuse its room, and tried once more.
  if ((rc & 0xff) == SQLITE_FULL && mayRetry &&
      sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_RESTART, nullptr, nullptr) ==
          SQLITE_OK) {
    walFrames_ = 0;
    return commit(first, last, whole, lastSeq, false);
  }
  report(whole || first == last ? fmt::format("save its keys ({})", message)
                                : fmt::format("save \"{}\" ({})", first->key, message));
  return false;
}

int SqliteStore::replaceRow(std::string_view key, const StoreValue& value, std::uint64_t& sum) {
  sqlite3_bind_text(rowChecksum_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  int rc = sqlite3_step(rowChecksum_);
  if (rc == SQLITE_ROW) sum -= static_cast<std::uint64_t>(sqlite3_column_int64(rowChecksum_, 0));
  rc = rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
  sqlite3_reset(rowChecksum_);
  if (rc != SQLITE_OK) return rc;
  bindRow(upsert_, key, value);
  rc = stepOnce(upsert_);
  if (rc == SQLITE_OK) sum += static_cast<std::uint64_t>(rowHash(key, value));
  return rc;
}

void SqliteStore::report(std::string text) {
  std::lock_guard lock(mutex_);
  shared_.reports.push_back(std::move(text));
  reportsWaiting_ = true;
}

void SqliteStore::warn(std::string text) {
  std::lock_guard lock(mutex_);
  shared_.warnings.push_back(std::move(text));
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
  // The database holds everything saved: only the spare copy is older than it could be. The
  // next flush tries again.
  warn(fmt::format("refresh its backup ({}); the older backup stays", problem));
  return false;
}

}  // namespace aloft
