// Moving a save between machines: what one store exports another imports whole, and a file that
// is damaged, cut short, newer or not a save is refused with a message naming it, leaving the
// progress as it was.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/log.h"
#include "platform/store/memory_store.h"
#include "platform/store/save_file.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_test_support.h"

namespace aloft::test {
namespace {

namespace fs = std::filesystem;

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
  auto edited = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    const char* name;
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

TEST(SaveFile, TheCommandLineExportsAndImportsAndARefusalIsStatusOne) {
  TempFolder a, b;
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
  writeFile(a / "broken", readFile(file).substr(0, 20));
  EXPECT_EQ(aloft("--data-dir " + b.path().string() + " --import-save " + (a / "broken").string()),
            1);
  Log log;
  EXPECT_EQ(SqliteStore::open(b.path(), log)->readInt("CoinCount"), 725);
}

}  // namespace
}  // namespace aloft::test
