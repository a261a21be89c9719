// Moving a save between machines: what one store exports another imports whole, and a file that
// is damaged, cut short, newer or not a save is refused with a message naming it, leaving the
// progress as it was.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "platform/core/log.h"
#include "platform/store/memory_store.h"
#include "platform/store/save_file.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_test_support.h"
#include "support/test_seed.h"

namespace aloft::test {
namespace {

namespace fs = std::filesystem;

// Moves progress between stores with exportSave and importSave: through real SQLite stores, from
// damaged files into a MemoryStore, in a child process killed as it imports, and from the game's
// command line. Both calls return an empty string on success and a message otherwise. What arrived
// is read back from the receiving store. kSaved includes a string with quotes and a newline, which
// must survive being written as JSON.
const StoreEntries kSaved = {{"CoinCount", 1250},
                             {"LastClaimDate", std::string("2026-12-22")},
                             {"Unlocked", 6},
                             {"Sound", std::string("say \"muted\"\n")}};

TEST(SaveFile, WhatOneStoreExportsAnotherImportsWhole) {
  TempFolder from, to;
  const fs::path file = from / "progress.aloft-save";
  {
    Log log;
    auto store = SqliteStore::open(from.path(), log);
    for (const auto& [key, value] : kSaved)
      store->write(key, value);
    ASSERT_EQ(exportSave(*store, file), "");
  }
  EXPECT_FALSE(fs::exists(from / "progress.aloft-save.partial"));
  {
    // This block closes the store before the last check, because a folder open in one store gives
    // no second one; the reopening then reads what was kept on disk.
    Log log;
    auto store = SqliteStore::open(to.path(), log);
    store->writeInt("Old", 1);  // replaced, not merged
    ASSERT_EQ(importSave(*store, file), "");
    EXPECT_EQ(store->entries(), kSaved);
  }
  Log log;
  EXPECT_EQ(SqliteStore::open(to.path(), log)->entries(), kSaved) << "the import was not kept";
}

TEST(SaveFile, ABadFileIsRefusedWithAMessageAndChangesNothing) {
  TempFolder folder;
  const std::string good = saveFileText(kSaved);
  // Changes the first occurrence of `from` and leaves the rest, the stored checksum included, as
  // it was. `from` must occur in the text: replace throws std::out_of_range when find gives npos.
  auto edited = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    const char* name;
    // Puts the bad file at the given path. The absent case creates nothing, and the FIFO has no
    // writer, so an import that simply opened it for reading would block the test.
    std::function<void(const fs::path&)> make;
    const char* said;
  } cases[] = {
      {"a value changed", [&](const fs::path& f) { writeFile(f, edited("1250", "9250")); },
       "does not match its checksum"},
      {"a key removed",
       [&](const fs::path& f) { writeFile(f, edited("\"CoinCount\": 1250,", "")); },
       "does not match its checksum"},
      {"cut short", [&](const fs::path& f) { writeFile(f, good.substr(0, good.size() / 2)); },
       "is not a saved game (it is not complete JSON"},
      {"empty", [&](const fs::path& f) { writeFile(f, ""); }, "is not a saved game"},
      {"a newer format",
       [&](const fs::path& f) { writeFile(f, edited("\"version\": 1", "\"version\": 2")); },
       "was saved by a newer version of the game (format 2"},
      {"another program's JSON", [&](const fs::path& f) { writeFile(f, "{\"CoinCount\": 1}"); },
       "is not a saved game of Aloft"},
      {"absent", [](const fs::path&) {}, "cannot be read (No such file or directory)"},
      {"a FIFO", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); },
       "cannot be read (it is a FIFO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = folder / (std::string(c.name) + ".aloft-save");
    c.make(file);
    MemoryStore store;
    store.writeInt("CoinCount", 100);
    const std::string error = importSave(store, file);
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_EQ(store.entries(), (StoreEntries{{"CoinCount", 100}}));
    EXPECT_EQ(store.flushes(), 0);
  }
}

// Progress of `keys` keys, each named with `prefix`; CoinCount tells the two apart at a glance.
StoreEntries manyKeys(const std::string& prefix, int keys) {
  // The map ends with keys + 1 entries: 3000 gives CoinCount and Old0 to Old2999, 3001 in all. The
  // Old and New sets share only CoinCount, so a mix of them equals neither.
  StoreEntries entries{{"CoinCount", static_cast<std::int32_t>(keys)}};
  for (int i = 0; i < keys; ++i)
    entries[prefix + std::to_string(i)] = i;
  return entries;
}

TEST(SaveFile, AKillAtAnyMomentOfAnImportLeavesTheOldProgressOrTheNewWhole) {
  const StoreEntries before = manyKeys("Old", 3000), after = manyKeys("New", 2999);
  TempFolder saved;
  writeFile(saved / "save", saveFileText(after));
  {
    Log log;
    auto store = SqliteStore::open(saved.path(), log);
    for (const auto& [key, value] : before)
      store->write(key, value);
  }
  // How long an import takes here, so the kills below spread over it and a little past it.
  std::chrono::microseconds took{};
  {
    TempFolder trial;
    // The block above closed the store, and an orderly close leaves a single file, so copying the
    // database alone copies the whole progress.
    fs::copy_file(saved / SqliteStore::kFileName, trial / SqliteStore::kFileName);
    Log log;
    auto store = SqliteStore::open(trial.path(), log);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(importSave(*store, saved / "save"), "");
    took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start);
  }
  const unsigned seed = testSeed("SaveFileKill");
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  int old = 0, imported = 0;
  for (int kill = 0; kill < 40; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    TempFolder folder;
    fs::copy_file(saved / SqliteStore::kFileName, folder / SqliteStore::kFileName);
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Log log;
      auto store = SqliteStore::open(folder.path(), log);
      if (!store || ::write(fds[1], "i", 1) != 1) _exit(3);
      importSave(*store, saved / "save");
      // Waits to be killed with the store still open; going on would run the rest of the test in
      // the child as well.
      for (;;)
        ::pause();
    }
    ::close(fds[1]);
    char started = 0;
    // Blocks until the child has opened its store and is about to import. The parent has closed
    // its own write end, so if the child exits early this read returns 0 and the assertion fails
    // instead of hanging.
    ASSERT_EQ(::read(fds[0], &started, 1), 1);
    ::close(fds[0]);
    // The delay runs from 0 to 5/4 of the measured time: an import of 8000 us gives up to 10000
    // us, so some kills can land after it is done.
    std::this_thread::sleep_for(std::chrono::microseconds(
        std::uniform_int_distribution<long>(0, took.count() * 5 / 4)(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    // Reaps the child before the folder is opened again; while it lives, its store would count as
    // in use.
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    Log log;
    auto store = SqliteStore::open(folder.path(), log);
    ASSERT_TRUE(store);
    const bool isOld = store->entries() == before, isNew = store->entries() == after;
    ASSERT_TRUE(isOld || isNew) << "a mix of " << store->entries().size() << " keys, CoinCount "
                                << store->readInt("CoinCount");
    old += isOld ? 1 : 0;
    imported += isNew ? 1 : 0;
  }
  // The split is printed, not asserted, since it depends on timing.
  std::printf("an import of %zu keys took %lld us; after 40 kills: %d old, %d imported\n",
              after.size(), static_cast<long long>(took.count()), old, imported);
}

TEST(SaveFile, TheCommandLineExportsAndImportsAndARefusalIsStatusOne) {
  TempFolder a, b;
  // Returns the exit status, or -1 if the command did not exit normally, so that a crash is not
  // taken for the refusal's status 1.
  auto aloft = [](const std::string& arguments) {
    const int raw =
        std::system((std::string(ALOFT_PROGRAM) + " " + arguments + " 2>/dev/null").c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  };
  {
    Log log;
    SqliteStore::open(a.path(), log)->writeInt("CoinCount", 725);
  }
  const fs::path file = a / "save";
  EXPECT_EQ(aloft("--data-dir " + a.path().string() + " --export-save " + file.string()), 0);
  EXPECT_EQ(aloft("--data-dir " + b.path().string() + " --import-save " + file.string()), 0);
  // Keeps only the first 20 characters of the good save. The last check still finds 725 in b, so
  // the refusal changed nothing there.
  writeFile(a / "broken", readFile(file).substr(0, 20));
  EXPECT_EQ(aloft("--data-dir " + b.path().string() + " --import-save " + (a / "broken").string()),
            1);
  Log log;
  EXPECT_EQ(SqliteStore::open(b.path(), log)->readInt("CoinCount"), 725);
}

}  // namespace
}  // namespace aloft::test
