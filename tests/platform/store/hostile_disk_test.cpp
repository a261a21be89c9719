// The store on a disk that turns hostile: a data folder that cannot be written still gives the
// saved progress, and a disk that fills up never leaves a mix of new and old values behind.
// Each case runs in a child process, which may drop root's rights or limit its file sizes.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/log.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_test_support.h"

namespace aloft::test {
namespace {

namespace fs = std::filesystem;

void saveProgress(const fs::path& folder) {
  Log log;
  auto store = SqliteStore::open(folder, log);
  ASSERT_TRUE(store);
  store->writeInt("CoinCount", 725);
  store->writeInt("currentlvlindex", 4);
  store->flush();
  store->writeString("LastClaimDate", "2026-12-23");  // after the flush, before a crash-free quit
}

TEST(HostileDisk, AReadOnlyDataFolderGivesTheSavedProgressAndKeepsChangesInMemory) {
  TempFolder folder;
  saveProgress(folder.path());
  const std::string before = readFile(folder / SqliteStore::kFileName);
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                     fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(folder / SqliteStore::kFileName, fs::perms::all);
  const std::string problem = inChild([&]() -> std::string {
    if (!dropRoot()) return "cannot drop root";
    Log log;
    log.capture(true);
    std::unique_ptr<Store> store = openProgressStore(folder.path(), log);
    if (store->persistent()) return "a read-only folder gave a persistent store";
    if (store->keeping() != ProgressKeeping::ReadOnly)
      return "the store did not say it is read-only";
    if (store->readInt("CoinCount") != 725 || store->readInt("currentlvlindex") != 4 ||
        store->readString("LastClaimDate") != "2026-12-23")
      return "the saved progress was not read";
    store->writeInt("CoinCount", 750);
    store->flush();
    if (store->readInt("CoinCount") != 750) return "a change was not kept in memory";
    if (log.captured().size() != 1)
      return "said " + std::to_string(log.captured().size()) + " times";
    if (log.captured()[0].find("the saved progress was read, and changes in this run are kept in "
                               "memory only") == std::string::npos)
      return "said: " + log.captured()[0];
    return "";
  });
  fs::permissions(folder.path(), fs::perms::owner_all);
  EXPECT_EQ(problem, "");
  EXPECT_TRUE(readFile(folder / SqliteStore::kFileName) == before) << "the file was changed";
}

// Opens a store, saves a first state and flushes; then no file may grow (a full disk) while a
// long string, the coins and the level index are written and flushed. A story longer than the
// pending writes' first room cannot be kept there either (the file cannot grow); a shorter one is
// kept there (its room was taken when the store opened) though the database cannot take it. With
// `roomAgain`, the disk then has room and the game flushes once more.
std::string fillTheDisk(const fs::path& folder, std::size_t storyBytes, bool roomAgain) {
  return inChild([&]() -> std::string {
    ::signal(SIGXFSZ, SIG_IGN);
    Log log;
    log.capture(true);
    auto store = SqliteStore::open(folder, log);
    if (!store) return "no store";
    store->writeInt("CoinCount", 100);
    store->writeInt("currentlvlindex", 1);
    store->flush();
    store->waitForWriter();  // saved and synced before the disk fills
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit saved = limit;
    limit.rlim_cur = 0;  // no file may be written with write() (a mapped one still can)
    ::setrlimit(RLIMIT_FSIZE, &limit);
    store->writeString("Story", std::string(storyBytes, 's'));  // more than the WAL holds
    store->writeInt("CoinCount", 125);
    store->writeInt("currentlvlindex", 2);
    store->flush();
    store->waitForWriter();
    if (std::none_of(log.captured().begin(), log.captured().end(), [](const std::string& line) {
          return line.find("progress is not being kept") != std::string::npos;
        }))
      return "the full disk was not reported";
    if (store->readInt("CoinCount") != 125) return "the game lost its value in memory";
    if (store->keeping() != ProgressKeeping::Failing) return "the store says it keeps progress";
    if (roomAgain) {
      ::setrlimit(RLIMIT_FSIZE, &saved);
      store->flush();
      store->waitForWriter();
      if (log.captured().back().find("is saved again") == std::string::npos)
        return "the saved store was not reported: " + log.captured().back();
      if (store->keeping() != ProgressKeeping::Kept) return "the store still says it fails";
    }
    return "";
  });
}

TEST(HostileDisk, AFullDiskKeepsTheLastWholeStateAndAFlushWithRoomSavesEverything) {
  struct Case {
    const char* name;
    std::size_t storyBytes;
    bool roomAgain;
    bool newState;  // what the next start finds: everything new, or everything as it was
  };
  const std::size_t longStory = StoreJournal::kCapacity + 1;
  const Case cases[] = {{"still full", longStory, false, false},
                        {"room again", longStory, true, true},
                        {"kept in the pending writes", 16 << 10, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    ASSERT_EQ(fillTheDisk(folder.path(), c.storyBytes, c.roomAgain), "");
    Log log;
    auto store = SqliteStore::open(folder.path(), log);
    ASSERT_TRUE(store);
    const bool story = store->readString("Story").size() == c.storyBytes;
    const int coins = store->readInt("CoinCount");
    const int level = store->readInt("currentlvlindex");
    if (c.newState) {
      EXPECT_TRUE(story);
      EXPECT_EQ(coins, 125);
      EXPECT_EQ(level, 2);
    } else {
      EXPECT_FALSE(story);
      EXPECT_EQ(coins, 100) << "a write after the failed one reached the file";
      EXPECT_EQ(level, 1);
    }
  }
}

}  // namespace
}  // namespace aloft::test
