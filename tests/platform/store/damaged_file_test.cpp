// A store file that is damaged at start-up is moved aside, never overwritten, and the newest good
// backup takes its place; without one a fresh store starts.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/sqlite_schema.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_test_support.h"

namespace aloft::test {
namespace {

namespace fs = std::filesystem;

// The count must stay above 150, since the tests read and delete Key150, and high enough to keep
// the file over the ten pages that the damage test demands.
constexpr int kKeys = 300;  // enough rows for a file of many pages

// The letter repeats every 26 numbers, so the digits at the end keep the values distinct: 150
// gives a hundred times 'u' (150 % 26 = 20) and then "150".
std::string textFor(int i) {
  return std::string(100, static_cast<char>('a' + i % 26)) + std::to_string(i);
}

// A store whose backup holds CoinCount 1234 and kKeys strings, and whose file then got
// CoinCount 9999 (lost with the damage).
void fillAndClose(const fs::path& folder) {
  Log log;
  auto store = SqliteStore::open(folder, log);
  ASSERT_TRUE(store);
  for (int i = 0; i < kKeys; ++i)
    store->writeString("Key" + std::to_string(i), textFor(i));
  store->writeInt("CoinCount", 1234);
  // The flush makes the backup, so it has to come between the two CoinCount writes: 1234 gets into
  // the backup and 9999 does not. The store closes when the function returns, which leaves the
  // file free to be damaged.
  store->flush();
  store->writeInt("CoinCount", 9999);
}

std::vector<fs::path> asideFiles(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // The ending matters as well as the start: a WAL or pending file moved along with the store
    // ends in "-wal" or "-pending", and counting it would break the checks for exactly one file.
    if (name.starts_with("progress-damaged-") && name.ends_with(".db"))
      found.push_back(entry.path());
  }
  return found;
}

// Overwrites up to `count` bytes with noise and stops at the end of the file, so the size never
// changes. The fixed seed gives the same noise on each run, which makes a failure repeatable.
void overwrite(const fs::path& file, std::size_t offset, std::size_t count, unsigned seed) {
  std::string bytes = readFile(file);
  std::mt19937 random(seed);
  for (std::size_t i = offset; i < offset + count && i < bytes.size(); ++i)
    bytes[i] = static_cast<char>(random());
  writeFile(file, bytes);
}

// Replaces every copy of `from` in the file's bytes with `to` (of the same length).
void replaceEvery(const fs::path& file, const std::string& from, const std::string& to) {
  std::string bytes = readFile(file);
  int found = 0;
  // The search goes on one byte after the last hit, in the bytes already replaced. The equal
  // length keeps the rest of the file at its offsets, so nothing but the text itself is damaged.
  for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1)) {
    bytes.replace(at, from.size(), to);
    ++found;
  }
  // Without a hit the helper stops here and leaves the file alone. Otherwise a change in how the
  // store words its schema or rows would turn the case into one that damages nothing.
  ASSERT_GT(found, 0) << from;
  writeFile(file, bytes);
}

// Runs `sql` on `file` through a connection of its own, as another program would.
void runSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  // A failed statement is only noted, not fatal, so that the message is still freed and the
  // connection closed below.
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
  sqlite3_free(error);
  // When the last connection to a database in WAL mode closes, SQLite moves the WAL into the main
  // file. The edit is therefore in `file` itself when the caller reads its bytes.
  sqlite3_close(db);
}

// The name becomes part of the test's name through the lambda at the end of the suite, so it must
// be unique and hold only letters, digits and underscores. `damage` gets the path of a closed
// store's file and may change, replace or shrink it.
struct DamageCase {
  const char* name;
  std::function<void(const fs::path& file)> damage;
};

class DamagedFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFile, IsKeptAsideAndTheBackupIsRestored) {
  TempFolder folder;
  fillAndClose(folder.path());
  const fs::path file = folder / SqliteStore::kFileName;
  ASSERT_GT(fs::file_size(file), 10u * 4096u);
  GetParam().damage(file);
  // Taken after the damage but before the store opens, because opening moves the file away; this
  // copy is what the file set aside is compared with.
  const std::string damaged = readFile(file);

  Log log;
  log.capture(true);
  auto store = SqliteStore::open(folder.path(), log);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->readInt("CoinCount"), 1234);
  EXPECT_EQ(store->readString("Key150"), textFor(150));
  // 301 entries: the 300 strings and CoinCount. The count catches a row that was added or removed
  // and slipped through, which the two reads above could miss.
  EXPECT_EQ(store->entries().size(), static_cast<std::size_t>(kKeys + 1));

  const std::vector<fs::path> aside = asideFiles(folder.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(readFile(aside[0]) == damaged) << "the damaged file was changed";
  // The damage, the move and the restore are all told in one line, so the checks below search
  // parts of the same message.
  ASSERT_EQ(log.captured().size(), 1u);
  const std::string& line = log.captured()[0];
  EXPECT_NE(line.find("The progress store " + file.string() + " is damaged ("), std::string::npos)
      << line;
  EXPECT_NE(line.find("it was moved to " + aside[0].string()), std::string::npos) << line;
  EXPECT_NE(
      line.find("the backup " + (folder / SqliteStore::kBackupName).string() + " was restored"),
      std::string::npos)
      << line;

  store->writeInt("CoinCount", 1300);  // the restored store works and keeps what it is given
  // The store has to be closed before its file is checked and the folder is opened again, since a
  // folder has one holder at a time.
  store.reset();
  EXPECT_EQ(integrityOf(file), "ok");
  Log quiet;
  EXPECT_EQ(SqliteStore::open(folder.path(), quiet)->readInt("CoinCount"), 1300);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    ::testing::Values(
        DamageCase{"ZeroBytes", [](const fs::path& f) { fs::resize_file(f, 0); }},
        DamageCase{"TextFile",
                   [](const fs::path& f) { writeFile(f, "CoinCount=1000000\nUnlocked=40\n"); }},
        DamageCase{"ClobberedHeader", [](const fs::path& f) { overwrite(f, 0, 100, 1); }},
        DamageCase{"HalfAFile",
                   [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
        DamageCase{"OverwrittenPage",
                   [](const fs::path& f) {
                     // Rounds down to the start of a page in the middle of the file: with 21
                     // pages, 21 / 2 = 10 and the noise covers bytes 40960 to 45055. The header
                     // and the first page stay intact, so the damage has to be found further in.
                     const std::size_t pages = fs::file_size(f) / 4096;
                     overwrite(f, (pages / 2) * 4096, 4096, 2);
                   }},
        DamageCase{"RowThatBreaksTheSchema",
                   [](const fs::path& f) {
                     sqlite3* db = nullptr;
                     sqlite3_open(f.c_str(), &db);
                     sqlite3_exec(db,
                                  "PRAGMA ignore_check_constraints=ON;"
                                  "INSERT INTO progress VALUES ('ChNo', 'integer', 'three', 0)",
                                  nullptr, nullptr, nullptr);
                     sqlite3_close(db);
                   }},
        // Rows edited by hand, each one sound on its own: only the sum of the rows tells.
        DamageCase{
            "RowRemovedBehindTheGamesBack",
            [](const fs::path& f) { runSql(f, "DELETE FROM progress WHERE key = 'Key150'"); }},
        DamageCase{"RowAddedBehindTheGamesBack",
                   [](const fs::path& f) {
                     // The row carries the hash that belongs to its key and value, so a check of
                     // this row alone finds nothing wrong.
                     runSql(f,
                            fmt::format("INSERT INTO progress VALUES ('Extra', 'integer', 5, {})",
                                        sqlite_file::rowHash("Extra", 5)));
                   }},
        DamageCase{
            "RecordOfWritesEditedByHand",
            [](const fs::path& f) { runSql(f, "UPDATE writes SET last_write = last_write + 1"); }},
        DamageCase{"FlippedByteInTheSchemaText",
                   [](const fs::path& f) { replaceEvery(f, "PRIMARY KEY", "PRIMARY KEZ"); }},
        DamageCase{"FlippedByteInTheSchemaCheck",
                   [](const fs::path& f) { replaceEvery(f, "'integer' AND", "'intEger' AND"); }},
        DamageCase{"RowRenamedByABitFlip",
                   [](const fs::path& f) { replaceEvery(f, "CoinCount", "CoinCounu"); }},
        DamageCase{
            "ValueChangedByABitFlip",
            [](const fs::path& f) { replaceEvery(f, textFor(7), textFor(7).replace(3, 1, "b")); }},
        DamageCase{"AnotherApplicationsDatabase",
                   [](const fs::path& f) {
                     // Without the removal the statements would add a table to the store's own
                     // database. Starting from nothing gives a sound SQLite file that simply is
                     // not a progress store.
                     fs::remove(f);
                     sqlite3* db = nullptr;
                     sqlite3_open(f.c_str(), &db);
                     sqlite3_exec(db, "CREATE TABLE notes (text); INSERT INTO notes VALUES ('hi')",
                                  nullptr, nullptr, nullptr);
                     sqlite3_close(db);
                   }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST(DamagedFileWithoutBackup, StartsAFreshStore) {
  TempFolder folder;
  const fs::path file = folder / SqliteStore::kFileName;
  writeFile(file, "not a database at all");
  Log log;
  log.capture(true);
  auto store = SqliteStore::open(folder.path(), log);
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->entries().empty());
  const std::vector<fs::path> aside = asideFiles(folder.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside[0]), "not a database at all");
  ASSERT_EQ(log.captured().size(), 1u);
  // The whole line is compared here, not parts of it, so a change of wording in the store's
  // message has to be made here too.
  EXPECT_EQ(log.captured()[0], "The progress store " + file.string() +
                                   " is damaged (it is not a database); it was moved to " +
                                   aside[0].string() +
                                   ", and as there is no good backup a fresh store was started");
}

// Each flush makes a backup and the former one becomes the older: after two flushes the newest
// holds 2 and the older holds 1. With the store and the newest backup both damaged, reading 1
// shows which copy was used.
TEST(DamagedFileAndBackup, RestoresTheOlderBackup) {
  TempFolder folder;
  {
    Log log;
    auto store = SqliteStore::open(folder.path(), log);
    store->writeInt("CoinCount", 1);
    store->flush();
    store->writeInt("CoinCount", 2);
    store->flush();
  }
  overwrite(folder / SqliteStore::kFileName, 0, 100, 3);
  overwrite(folder / SqliteStore::kBackupName, 0, 4096, 4);
  Log log;
  log.capture(true);
  auto store = SqliteStore::open(folder.path(), log);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->readInt("CoinCount"), 1);
  ASSERT_EQ(log.captured().size(), 1u);
  EXPECT_NE(
      log.captured()[0].find((folder / SqliteStore::kOlderBackupName).string() + " was restored"),
      std::string::npos)
      << log.captured()[0];
}

TEST(DamagedFileAgain, EachDamagedFileGetsANameOfItsOwn) {
  TempFolder folder;
  const fs::path file = folder / SqliteStore::kFileName;
  for (int time = 0; time < 3; ++time) {
    // Replaces the fresh store that the round before left under this name. That store was closed
    // at the end of the assertion that opened it.
    writeFile(file, "damaged " + std::to_string(time));
    Log log;
    ASSERT_TRUE(SqliteStore::open(folder.path(), log));
  }
  std::vector<std::string> kept;
  for (const fs::path& p : asideFiles(folder.path()))
    kept.push_back(readFile(p));
  // A directory is listed in no particular order, so the contents are sorted before they are
  // compared.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"damaged 0", "damaged 1", "damaged 2"}));
}

TEST(DamagedFileWithItsWal, TakesTheWalAlong) {
  TempFolder crashed;
  {
    // The image of a crash: the store's file and WAL while it is still open.
    TempFolder live;
    Log log;
    auto store = SqliteStore::open(live.path(), log);
    for (int i = 0; i < kKeys; ++i)
      store->writeString("Key" + std::to_string(i), textFor(i));
    store->writeInt("CoinCount", 5);
    store->flush();
    store->writeInt("CoinCount", 6);
    // The copies below must not be made while the writer is still at work, or the files could come
    // from different moments.
    store->waitForWriter();  // the WAL holds 6
    for (const char* name :
         {"progress.db", "progress.db-wal", "progress.db-pending", "progress-backup.db"})
      fs::copy_file(live / name, crashed / name);
  }
  // Pages the WAL does not hold (it holds page 1 and the page of CoinCount at most).
  const std::size_t size = fs::file_size(crashed / "progress.db");
  // Noise starts at the second page and covers half the file's length. A page held in the WAL is
  // read from there instead of the main file, so damage to such a page could go unseen.
  overwrite(crashed / "progress.db", 4096, size / 2, 5);
  const std::string wal = readFile(crashed / "progress.db-wal");
  const std::string pending = readFile(crashed / "progress.db-pending");
  const std::string damaged = readFile(crashed / "progress.db");
  Log log;
  log.capture(true);
  auto store = SqliteStore::open(crashed.path(), log);
  ASSERT_TRUE(store);
  // The backup's 5, not the 6 in the WAL: the WAL belongs to the damaged file and must not be
  // applied to the backup that takes its place.
  EXPECT_EQ(store->readInt("CoinCount"), 5);
  ASSERT_EQ(log.captured().size(), 1u);
  const std::vector<fs::path> aside = asideFiles(crashed.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(readFile(aside[0]) == damaged) << "the damaged file was changed";
  // SQLite looks for a WAL under the database's full name plus "-wal", so the moved file and its
  // WAL still belong together under the new name.
  EXPECT_TRUE(readFile(aside[0].string() + "-wal") == wal) << "its WAL was changed";
  EXPECT_TRUE(readFile(aside[0].string() + "-pending") == pending)
      << "its pending writes were changed";
}

TEST(DamagedBackup, DoesNotDisturbASoundStore) {
  TempFolder folder;
  {
    Log log;
    auto store = SqliteStore::open(folder.path(), log);
    store->writeInt("CoinCount", 8);
    store->flush();
  }
  writeFile(folder / SqliteStore::kBackupName, "junk");
  Log log;
  log.capture(true);
  auto store = SqliteStore::open(folder.path(), log);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->readInt("CoinCount"), 8);
  // A bad backup is no reason for a message while the store itself is sound.
  EXPECT_TRUE(log.captured().empty());
  store->flush();  // and the next flush replaces the junk with a good backup
  // The backup may still be in the making when flush returns, so the check has to wait for the
  // writer.
  store->waitForWriter();
  EXPECT_EQ(integrityOf(folder / SqliteStore::kBackupName), "ok");
}

}  // namespace
}  // namespace aloft::test
