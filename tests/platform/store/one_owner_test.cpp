// One game per data folder, with real processes: whichever way two games meet on one folder,
// exactly one of them holds the store and keeps every write it saw acknowledged, and the other is
// told and runs on the saved progress in memory. The simultaneous start is raced ALOFT_RACES times
// (default 10).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/store/folder_lock.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_test_support.h"

namespace aloft::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A game in a child process: released by the parent's byte on `go`, it runs `body` and writes
// one line of what happened to `report`.
struct Game {
  pid_t pid = -1;
  int go = -1;
  int report = -1;
};

Game startGame(const std::function<std::string()>& body) {
  int go[2], report[2];
  if (::pipe(go) != 0 || ::pipe(report) != 0) return {};
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(go[1]);
    ::close(report[0]);
    char byte = 0;
    if (::read(go[0], &byte, 1) != 1) _exit(2);
    const std::string line = body();
    if (::write(report[1], line.data(), line.size()) < 0) _exit(2);
    _exit(0);
  }
  ::close(go[0]);
  ::close(report[1]);
  return {pid, go[1], report[0]};
}

void release(const Game& game) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(game.go, &byte, 1);
}

std::string finish(const Game& game) {
  ::close(game.go);
  std::string line;
  char buffer[256];
  for (ssize_t n; (n = ::read(game.report, buffer, sizeof buffer)) > 0;)
    line.append(buffer, static_cast<std::size_t>(n));
  ::close(game.report);
  int status = 0;
  ::waitpid(game.pid, &status, 0);
  return line;
}

// Opens the store as the program does, writes `player`'s mark and a counter it acknowledges by
// flushing, holds the store for `hold`, and reports "owner", "in use" (with the progress it was
// given) or what went wrong.
std::string playAs(const fs::path& folder, int player, std::chrono::milliseconds hold) {
  Log log;
  log.capture(true);
  StoreEntries saved;
  ProgressKeeping why = ProgressKeeping::Kept;
  std::unique_ptr<Store> store = SqliteStore::open(folder, log, &saved, &why, 100ms);
  if (!store) store = std::make_unique<MemoryStore>(std::move(saved), why);
  const bool owner = store->persistent();
  const std::int32_t coins = store->readInt("CoinCount");
  store->writeInt("Player", player);
  store->writeInt("CoinCount", coins + 25);
  store->flush();
  if (auto* sqlite = dynamic_cast<SqliteStore*>(store.get())) sqlite->waitForWriter();
  std::this_thread::sleep_for(hold);
  if (owner) return "owner";
  if (store->keeping() != ProgressKeeping::InUse)
    return "kept nothing (" + std::to_string(static_cast<int>(store->keeping())) + ")";
  const bool told =
      !log.captured().empty() &&
      log.captured()[0].find("is in use by another running game") != std::string::npos;
  return told ? "in use" : "in use, untold";
}

std::int32_t readAfter(const fs::path& folder, std::string_view key) {
  Log log;
  auto store = SqliteStore::open(folder, log);
  return store ? store->readInt(key, -1) : -2;
}

// Two games released at the same instant on a fresh folder.
std::string simultaneousStart(const fs::path& folder) {
  std::vector<Game> games;
  for (int player = 1; player <= 2; ++player)
    games.push_back(startGame([&folder, player] { return playAs(folder, player, 300ms); }));
  for (const Game& g : games)
    release(g);
  const std::string first = finish(games[0]), second = finish(games[1]);
  const int owners = (first == "owner") + (second == "owner");
  if (owners != 1) return "owners: " + first + " / " + second;
  const std::string& other = first == "owner" ? second : first;
  if (other != "in use") return "the second game: " + other;
  const int winner = first == "owner" ? 1 : 2;
  if (readAfter(folder, "Player") != winner || readAfter(folder, "CoinCount") != 25)
    return "the owner's writes were not kept";
  return "";
}

// A second game starts while the first writes every millisecond and flushes often.
std::string startDuringAFlush(const fs::path& folder) {
  Game holder = startGame([&folder] {
    World world;
    Log log;
    auto store = SqliteStore::open(folder, log);
    if (!store) return std::string("no store");
    const auto until = std::chrono::steady_clock::now() + 600ms;
    std::int32_t n = 0;
    while (std::chrono::steady_clock::now() < until) {
      store->writeInt("CoinCount", ++n);
      store->writeString("LastClaimDate", std::to_string(n));
      if (n % 20 == 0) store->flush();  // as often as a quick succession of scene loads
      store->endOfFrame(world);
      std::this_thread::sleep_for(1ms);
    }
    store->waitForWriter();
    return std::to_string(n);
  });
  release(holder);
  std::this_thread::sleep_for(200ms);
  Game second = startGame([&folder] { return playAs(folder, 2, 0ms); });
  release(second);
  const std::string late = finish(second);
  const std::string written = finish(holder);
  if (late != "in use") return "the second game: " + late;
  if (std::to_string(readAfter(folder, "CoinCount")) != written ||
      readAfter(folder, "Player") != -1)
    return "the holder's last write was " + written + ", the store holds " +
           std::to_string(readAfter(folder, "CoinCount"));
  return "";
}

// A game killed while it held the store leaves the lock file; the next game takes the folder and
// everything the killed one had acknowledged.
std::string staleLockOfAKilledGame(const fs::path& folder) {
  Game killed = startGame([&folder] {
    Log log;
    auto store = SqliteStore::open(folder, log);
    store->writeInt("CoinCount", 725);
    store->flush();
    store->writeInt("currentlvlindex", 4);  // acknowledged: in the pending writes
    ::raise(SIGKILL);
    return std::string();
  });
  release(killed);
  finish(killed);
  if (!fs::exists(folder / FolderLock::kFileName)) return "no lock file was left";
  const std::string next = [&] {
    Game g = startGame([&folder] { return playAs(folder, 3, 0ms); });
    release(g);
    return finish(g);
  }();
  if (next != "owner") return "the next game: " + next;
  if (readAfter(folder, "CoinCount") != 750 || readAfter(folder, "currentlvlindex") != 4)
    return "the killed game's writes were lost";
  return "";
}

// The first game quits while the second waits for the folder: the second gets the store.
std::string startWhileTheFirstQuits(const fs::path& folder) {
  Game first = startGame([&folder] { return playAs(folder, 1, 30ms); });
  release(first);
  std::this_thread::sleep_for(10ms);
  Game second = startGame([&folder] {
    Log log;
    auto store = SqliteStore::open(folder, log, nullptr, nullptr, 2s);
    if (!store) return std::string("no store");
    store->writeInt("CoinCount", store->readInt("CoinCount") + 25);
    return std::string("owner");
  });
  release(second);
  if (finish(first) != "owner") return "the first game did not hold the store";
  if (const std::string s = finish(second); s != "owner") return "the second game: " + s;
  return readAfter(folder, "CoinCount") == 50 ? "" : "a game's coins were lost";
}

struct OwnerCase {
  const char* name;
  std::string (*run)(const fs::path& folder);
  int rounds;
};

class OneOwner : public ::testing::TestWithParam<OwnerCase> {};

int races() {
  const char* text = std::getenv("ALOFT_RACES");
  return text ? std::max(1, std::atoi(text)) : 10;
}

TEST_P(OneOwner, KeepsEveryAcknowledgedWriteOfTheGameThatHoldsTheStore) {
  const OwnerCase& c = GetParam();
  const int rounds = c.rounds < 0 ? races() : c.rounds;
  int failed = 0;
  std::string first;
  for (int round = 0; round < rounds; ++round) {
    TempFolder folder;
    if (std::string problem = c.run(folder.path()); !problem.empty()) {
      if (failed++ == 0) first = problem;
    }
  }
  std::printf("%s: %d of %d rounds kept the owner's writes\n", c.name, rounds - failed, rounds);
  EXPECT_EQ(failed, 0) << "first failure: " << first;
}

INSTANTIATE_TEST_SUITE_P(Cases, OneOwner,
                         ::testing::Values(OwnerCase{"SimultaneousStart", simultaneousStart, -1},
                                           OwnerCase{"StartDuringAFlush", startDuringAFlush, 1},
                                           OwnerCase{"StaleLock", staleLockOfAKilledGame, 1},
                                           OwnerCase{"FirstQuits", startWhileTheFirstQuits, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace aloft::test
