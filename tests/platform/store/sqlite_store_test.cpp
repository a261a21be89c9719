// The SQLite backend: writes that outlive a kill at once, a WAL that stays small, flushes that sync
// and refresh the backup, one game per store, and the folders it cannot use.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_test_support.h"

namespace aloft::test {
namespace {

namespace fs = std::filesystem;

// Each test gets a folder and a log of its own. The stores are locals of the test body, so they
// close before the fixture's folder is removed.
class SqliteStoreTest : public ::testing::Test {
 protected:
  SqliteStoreTest() { log.capture(true); }
  std::unique_ptr<SqliteStore> open() { return SqliteStore::open(folder.path(), log); }
  fs::path file() const { return folder / SqliteStore::kFileName; }
  // SQLite names the write-ahead log by adding "-wal" to the database's file name.
  fs::path wal() const { return folder / (std::string(SqliteStore::kFileName) + "-wal"); }
  // Answers -1 when the store opens but holds no integer under the key, and -2 when it does not
  // open, so a failed check shows which happened. The separate log keeps this open's lines out of
  // the captured ones that tests count. No other store may be open on the folder, or the answer is
  // -2.
  static std::int32_t coinsIn(const fs::path& dir) {
    Log quiet;
    auto store = SqliteStore::open(dir, quiet);
    return store ? store->readInt("CoinCount", -1) : -2;
  }

  TempFolder folder;
  Log log;
};

TEST_F(SqliteStoreTest, OpensAFreshStoreInAFolderItCreates) {
  const fs::path nested = folder / "a/b/aloft";
  auto store = SqliteStore::open(nested, log);
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->persistent());
  EXPECT_EQ(store->file(), nested / "progress.db");
  EXPECT_TRUE(fs::exists(nested / "progress.db"));
  EXPECT_TRUE(log.captured().empty());
}

TEST_F(SqliteStoreTest, AWriteProbeAKilledGameLeftUnderOurProcessNumberIsNoHindrance) {
  // A game killed while it tried the folder leaves its probe; a later game may get its number.
  {
    // The block closes this store before the next open, which would otherwise find the folder in
    // use.
    auto store = open();
    store->writeInt("CoinCount", 75);
  }
  // The test runs in the process that opens the store, so getpid() here gives the very number a
  // probe from that open would carry.
  writeFile(folder / (".write-test-" + std::to_string(::getpid())), "");
  auto store = open();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->readInt("CoinCount"), 75);
  // The streamed text is evaluated only when the check fails, so index 0 is never read from an
  // empty list.
  EXPECT_TRUE(log.captured().empty()) << log.captured()[0];
}

TEST_F(SqliteStoreTest, EveryWriteOutlivesAKillTheMomentItReturns) {
  auto store = open();
  store->writeInt("CoinCount", 75);
  store->writeString("LastClaimDate", "2026-12-24");
  // What a kill leaves: the folder as it is now, whatever the writer thread has done so far.
  TempFolder image;
  // There is no flush or waitForWriter before the copy and the store stays open, so the values may
  // not have reached the database yet. Every file in the folder is taken along for that reason.
  for (const auto& entry : fs::directory_iterator(folder.path()))
    fs::copy_file(entry.path(), image / entry.path().filename().string());
  // Plain SQLite looks at the image before any store does, so the database must be sound by
  // itself, without help from the store's own recovery.
  EXPECT_EQ(integrityOf(image / "progress.db"), "ok");
  EXPECT_EQ(coinsIn(image.path()), 75);
  Log quiet;
  EXPECT_EQ(SqliteStore::open(image.path(), quiet)->readString("LastClaimDate"), "2026-12-24");
}

TEST_F(SqliteStoreTest, TheWalStaysSmallWithoutAnyFlush) {
  auto store = open();
  // A WAL file is a 32-byte header and then, for each page written, a 24-byte frame header and the
  // page, here 4096 bytes. The limit below allows eight frames past the checkpoint, 8 * 4120 =
  // 32960 bytes more.
  std::uintmax_t largest = 0;
  for (int i = 1; i <= 3000; ++i) {
    store->writeInt("CoinCount", i * 25);
    store->waitForWriter();  // each write a transaction of its own, the most the WAL can get
    largest = std::max(largest, fs::file_size(wal()));
  }
  // A checkpoint once it holds the limit, and a batch's few pages beyond it at most.
  EXPECT_LE(largest, (SqliteStore::kWalCheckpointFrames + 8u) * (4096u + 24u) + 32u);
  // The lower bound, 409600 bytes, keeps the upper one from passing merely because nothing was
  // written there.
  EXPECT_GT(largest, 100u * 4096u) << "no write reached the WAL";
  store->flush();
  store->waitForWriter();
  EXPECT_EQ(store->walFrames(), 0);
  // The last of the 3000 writes was 3000 * 25 = 75000; emptying the WAL must not lose it.
  EXPECT_EQ(store->readInt("CoinCount"), 75000);
  EXPECT_LE(store->pendingBytes(), StoreJournal::kCapacity);
}

TEST_F(SqliteStoreTest, WritingTheValueAKeyHoldsCostsNothing) {
  auto store = open();
  store->writeInt("BoughtAirplane0", 1);
  store->flush();
  store->waitForWriter();
  // Taken after a flush and a wait, so no earlier work can still change the count. A repeated
  // write that became a transaction would add frames to it.
  const int frames = store->walFrames();
  for (int i = 0; i < 10; ++i)
    store->writeInt("BoughtAirplane0", 1);
  // Without this wait, writes still in the queue would escape the comparison.
  store->waitForWriter();
  EXPECT_EQ(store->walFrames(), frames);
}

TEST_F(SqliteStoreTest, ABatchSavesEachKeysLastValueAndNothingFromBeforeAnErase) {
  StoreEntries expected;
  {
    auto store = open();
    store->flush();  // the writer syncs and copies while the writes below queue up as one batch
    for (int i = 1; i <= 200; ++i) {
      store->writeInt("CoinCount", i);
      store->writeString("Sound", i % 2 ? "muted" : "enabled");
    }
    // Written right before the erase, so it shows whether a batch that folds writes together lets
    // an erased key slip through.
    store->writeInt("Gone", 1);
    store->eraseAll();
    // i % 7 gives seven keys, Level0 to Level6, each overwritten many times. The last i with
    // remainder 3 is 199 = 28 * 7 + 3, which is what Level3 must hold.
    for (int i = 1; i <= 200; ++i)
      store->writeInt("Level" + std::to_string(i % 7), i);
    // The key held an integer before the erase and gets a string after it, so the type must follow
    // the last write too.
    store->writeString("CoinCount", "spent");
    // Read from the running store just before the block closes it; the reopened store must give
    // the same entries from disk.
    expected = store->entries();
  }
  Log quiet;
  auto reopened = SqliteStore::open(folder.path(), quiet);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->entries(), expected);
  EXPECT_EQ(reopened->readString("CoinCount"), "spent");
  EXPECT_EQ(reopened->readInt("Level3"), 199);
  EXPECT_EQ(reopened->readInt("Gone", -1), -1);
}

TEST_F(SqliteStoreTest, AnOrderlyCloseLeavesOneFileInWalMode) {
  // The temporary store is destroyed at the end of this statement, so the checks below see the
  // folder after the close.
  open()->writeString("Sound", "muted");
  EXPECT_FALSE(fs::exists(wal()));
  EXPECT_FALSE(fs::exists(folder / "progress.db-pending"));
  const std::string bytes = readFile(file());
  ASSERT_GE(bytes.size(), 100u);
  // The length is given because the header's sixteenth byte is a NUL, which a plain C string would
  // drop.
  EXPECT_EQ(bytes.substr(0, 16), std::string("SQLite format 3\0", 16));
  // Byte 18 of the SQLite header is the write version: 1 for a rollback journal, 2 for WAL.
  EXPECT_EQ(bytes[18], 2) << "the file is not in WAL mode";
  EXPECT_EQ(integrityOf(file()), "ok");
  auto again = open();
  EXPECT_EQ(again->readString("Sound"), "muted");
}

TEST_F(SqliteStoreTest, FlushRefreshesTheBackupAndKeepsThePreviousOne) {
  auto store = open();
  store->writeInt("CoinCount", 1);
  store->flush();
  store->writeInt("CoinCount", 2);
  store->flush();
  store->writeInt("CoinCount", 3);  // not flushed: in the store, in neither backup
  // The writer thread makes the backups, so they can be examined only once it has caught up.
  store->waitForWriter();
  const fs::path backup = folder / SqliteStore::kBackupName;
  const fs::path older = folder / SqliteStore::kOlderBackupName;
  EXPECT_EQ(integrityOf(backup), "ok");
  EXPECT_EQ(integrityOf(older), "ok");
  // The first flush saved 1. The second saved 2 and moved the copy with 1 to the older name.
  for (const auto& [path, coins] : {std::pair{backup, 2}, std::pair{older, 1}}) {
    // The store opens a folder, not a file, and this folder is still in use. Each backup is
    // therefore opened under the store's usual file name in a folder of its own.
    TempFolder copy;
    fs::copy_file(path, copy / "progress.db");
    EXPECT_EQ(coinsIn(copy.path()), coins) << path;
  }
  EXPECT_FALSE(fs::exists(folder / "progress-backup-new.db"));
}

TEST_F(SqliteStoreTest, AFlushWithNothingNewLeavesBothBackupsAsTheyAre) {
  const fs::path backup = folder / SqliteStore::kBackupName;
  const fs::path older = folder / SqliteStore::kOlderBackupName;
  auto store = open();
  store->flush();  // a new, empty store: nothing worth a backup yet
  store->waitForWriter();
  EXPECT_FALSE(fs::exists(backup));
  store->writeInt("CoinCount", 1);
  store->flush();
  store->writeInt("CoinCount", 2);
  store->flush();
  store->flush();  // nothing new: the older backup still holds 1
  store->flush();
  store->waitForWriter();
  for (const auto& [path, coins] : {std::pair{backup, 2}, std::pair{older, 1}}) {
    TempFolder copy;
    fs::copy_file(path, copy / "progress.db");
    EXPECT_EQ(coinsIn(copy.path()), coins) << path;
  }
  // Reopened, the store cannot tell its backup is current: the first flush refreshes it.
  store.reset();
  store = open();
  store->flush();
  store->waitForWriter();
  TempFolder copy;
  fs::copy_file(older, copy / "progress.db");
  EXPECT_EQ(coinsIn(copy.path()), 2);
}

// On a disk too full for one more copy of the database (something in the way of its backup, here)
// the saves themselves still work: progress is kept, one warning says the backup is behind.
TEST_F(SqliteStoreTest, ABackupThatCannotBeWrittenIsAWarningNotLostProgress) {
  auto store = open();
  store->writeInt("CoinCount", 1);
  store->flush();
  store->waitForWriter();
  fs::create_directories(folder / "progress-backup-new.db" / "in the way");
  for (int coins = 2; coins <= 4; ++coins) {
    store->writeInt("CoinCount", coins);
    store->flush();
    store->waitForWriter();
  }
  EXPECT_EQ(store->keeping(), ProgressKeeping::Kept);
  std::size_t warnings = 0;
  for (const std::string& line : log.captured())
    warnings += line.find("could not refresh its backup") != std::string::npos;
  EXPECT_EQ(warnings, 1u);
  store.reset();
  EXPECT_EQ(coinsIn(folder.path()), 4);
}

TEST_F(SqliteStoreTest, ASecondGameOnTheSameFolderGetsNoStore) {
  auto first = open();
  first->writeInt("CoinCount", 10);
  EXPECT_FALSE(
      SqliteStore::open(folder.path(), log, nullptr, nullptr, std::chrono::milliseconds(0)));
  ASSERT_EQ(log.captured().size(), 1u);
  EXPECT_EQ(log.captured()[0], "The progress store " + file().string() +
                                   " is in use by another running game (process " +
                                   std::to_string(::getpid()) +
                                   "); progress will not be kept in this run");
  // The game that starts second runs on its saved progress in memory and says why.
  EXPECT_EQ(openProgressStore(folder.path(), log)->keeping(), ProgressKeeping::InUse);
  first->writeInt("CoinCount", 11);  // the first goes on, undisturbed
  first.reset();
  EXPECT_EQ(coinsIn(folder.path()), 11);
  EXPECT_TRUE(fs::exists(file()));
}

TEST_F(SqliteStoreTest, AFolderThatCannotBeMadeFallsBackToMemoryOnEveryStart) {
  // A plain file stands where a parent folder is needed, so creating the folder fails even for
  // root, whom permissions would not stop.
  writeFile(folder / "occupied", "a file, not a folder");
  const fs::path data = folder / "occupied/aloft";
  // The second start must fall back and warn just as the first did, which makes two log lines in
  // all.
  for (int start = 0; start < 2; ++start) {
    std::unique_ptr<Store> store = openProgressStore(data, log);
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(store->keeping(), ProgressKeeping::NotKept);
    store->writeInt("CoinCount", 25);
    EXPECT_EQ(store->readInt("CoinCount"), 25);
  }
  ASSERT_EQ(log.captured().size(), 2u);
  for (const std::string& line : log.captured()) {
    // The system's reason stands between the two halves of the message, so each half is looked for
    // separately.
    EXPECT_NE(line.find("The data folder " + data.string() + " cannot be written"),
              std::string::npos)
        << line;
    EXPECT_NE(line.find("progress will not be kept in this run"), std::string::npos) << line;
  }
}

TEST_F(SqliteStoreTest, AWorldWithoutAnInstalledStoreKeepsProgressInMemory) {
  World world;
  world.store().writeInt("CoinCount", 5);
  EXPECT_FALSE(world.store().persistent());
  EXPECT_EQ(world.store().readInt("CoinCount"), 5);
  EXPECT_NE(dynamic_cast<MemoryStore*>(&world.store()), nullptr);
}

TEST_F(SqliteStoreTest, ATableMadeByHandIsAdoptedAndRowsOfOtherKindsReadAsAbsent) {
  // Support made a store by hand, without the checks the game's schema has.
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    // The value column has no declared type, so SQLite keeps each value as given: 'three' stays
    // text under the type 'integer', and 5000000000 stays an integer although it exceeds
    // 2147483647.
    EXPECT_EQ(sqlite3_exec(db,
                           "CREATE TABLE progress (key TEXT PRIMARY KEY, type TEXT, value);"
                           "INSERT INTO progress VALUES ('CoinCount', 'integer', 40);"
                           "INSERT INTO progress VALUES ('ChNo', 'integer', 'three');"
                           "INSERT INTO progress VALUES ('Big', 'integer', 5000000000);"
                           "INSERT INTO progress VALUES ('Weird', 'float', 1.5);"
                           "INSERT INTO progress VALUES ('Sound', 'string', 'muted');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  auto store = open();
  ASSERT_TRUE(store);
  EXPECT_TRUE(log.captured().empty()) << log.captured().front();
  EXPECT_EQ(store->readInt("CoinCount"), 40);
  EXPECT_EQ(store->readString("Sound"), "muted");
  EXPECT_EQ(store->readInt("ChNo", 7), 7);
  EXPECT_EQ(store->readString("ChNo", "none"), "none");
  EXPECT_EQ(store->readInt("Big", 7), 7);
  // Five rows were inserted, but only CoinCount and Sound have a type and value that fit together.
  EXPECT_EQ(store->entries().size(), 2u);
  // The row read as absent still occupies its primary key, so this write has to replace it rather
  // than collide with it.
  store->writeInt("ChNo", 2);
  store.reset();
  EXPECT_EQ(open()->readInt("ChNo"), 2);
}

TEST_F(SqliteStoreTest, AFileOfTheFirstVersionIsMigratedWithEveryKey) {
  // The store as the first version of the game made it: the progress table alone.
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, R"sql(
      CREATE TABLE progress (
        key   TEXT PRIMARY KEY NOT NULL,
        type  TEXT NOT NULL CHECK (type IN ('integer', 'string')),
        value NOT NULL CHECK (
          (type = 'integer' AND typeof(value) = 'integer'
             AND value BETWEEN -2147483648 AND 2147483647) OR
          (type = 'string' AND typeof(value) = 'text'))
      ) WITHOUT ROWID;
      INSERT INTO progress VALUES ('CoinCount', 'integer', 1250), ('Unlocked', 'integer', 6),
        ('BoughtAirplane10', 'integer', 1), ('LastClaimDate', 'string', '2026-12-22'),
        ('Sound', 'string', 'muted');
      PRAGMA application_id=1097614964; PRAGMA user_version=1;)sql",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  const StoreEntries expected = {{"BoughtAirplane10", 1},
                                 {"CoinCount", 1250},
                                 {"LastClaimDate", std::string("2026-12-22")},
                                 {"Sound", std::string("muted")},
                                 {"Unlocked", 6}};
  for (int start = 0; start < 2; ++start) {
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->entries(), expected);
  }
  EXPECT_TRUE(log.captured().empty()) << log.captured().front();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* version = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr);
  ASSERT_EQ(sqlite3_step(version), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(version, 0), 4);
  sqlite3_finalize(version);
  sqlite3_close(db);
}

}  // namespace
}  // namespace aloft::test
