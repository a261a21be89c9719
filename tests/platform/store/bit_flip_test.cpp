// Single-bit flips anywhere in a store file: each one is found and the backup restored, or does
// not change a value the game reads. None may leave a wrong value unnoticed. ALOFT_FLIPS sets the
// number of flips (scripts/store-torture runs thousands); the seed is printed and settable.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "platform/core/log.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_test_support.h"
#include "support/test_seed.h"

namespace aloft::test {
namespace {

namespace fs = std::filesystem;

constexpr int kFlips = 60;

// The progress of a player some way into the game, flushed (so the backup holds it too) and
// closed in order, so the file alone holds it.
StoreEntries makeStore(const fs::path& folder) {
  Log log;
  auto store = SqliteStore::open(folder, log);
  EXPECT_TRUE(store);
  for (int i = 0; i < 15; ++i)
    store->writeInt("BoughtAirplane" + std::to_string(i), i % 2);
  store->writeInt("CoinCount", 12475);
  store->writeInt("currentlvlindex", 7);
  store->writeInt("Unlocked", 8);
  store->writeString("LastClaimDate", "2026-12-21");
  store->writeString("Sound", "enabled");
  store->flush();
  return store->entries();
}

TEST(StoreBitFlips, AreFoundAndRepairedOrChangeNothingTheGameReads) {
  const int flips = sizeFromEnvironment("ALOFT_FLIPS", kFlips);
  std::mt19937 random(testSeed("StoreBitFlips"));
  TempFolder folder;
  const StoreEntries saved = makeStore(folder.path());
  const fs::path file = folder / SqliteStore::kFileName;
  const std::string pristine = readFile(file);
  const std::string backup = readFile(folder / SqliteStore::kBackupName);

  int detected = 0, restored = 0, harmless = 0, silentlyWrong = 0;
  for (int flip = 0; flip < flips; ++flip) {
    // Back to the state before: one file, its backup, nothing aside.
    for (const auto& entry : fs::directory_iterator(folder.path()))
      fs::remove(entry.path());
    std::string bytes = pristine;
    const std::size_t bit =
        std::uniform_int_distribution<std::size_t>(0, bytes.size() * 8 - 1)(random);
    bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << (bit % 8)));
    writeFile(file, bytes);
    writeFile(folder / SqliteStore::kBackupName, backup);

    Log log;
    log.capture(true);
    auto store = SqliteStore::open(folder.path(), log);
    ASSERT_TRUE(store) << "bit " << bit << ": "
                       << (log.captured().empty() ? "" : log.captured()[0]);
    const bool found =
        !log.captured().empty() && log.captured()[0].find("is damaged") != std::string::npos;
    const bool right = store->entries() == saved;
    detected += found;
    restored += found && right;
    harmless += !found && right;
    silentlyWrong += !found && !right;
    EXPECT_TRUE(right) << "bit " << bit << " of " << bytes.size() * 8 << (found ? ", found" : "");
  }
  std::printf(
      "%d single-bit flips in a %zu-byte store: %d detected (%d restored from the backup), "
      "%d changed nothing the game reads, %d silently wrong\n",
      flips, pristine.size(), detected, restored, harmless, silentlyWrong);
  EXPECT_EQ(silentlyWrong, 0);
}

}  // namespace
}  // namespace aloft::test
