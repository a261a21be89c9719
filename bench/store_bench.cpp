// The progress store on the coin-pickup path: one counter write (read, add 25, write), one flush,
// the time until a flush is synced and backed up (on the store's writer thread), every store call
// of a game's frames (the worst single call the frame thread makes), and, in the same run, the
// baseline of rewriting a whole JSON file with fsync per write (20,000 of them too, so the worst
// cases compare; about 10 s). Each reports the 50th and 99th percentile and the worst single call,
// in microseconds, over its number of calls (the benchmark's argument); the writes also report
// the largest size the WAL reached.
//
// The files go to $ALOFT_BENCH_DIR, or the temporary directory: point it at the disk players use.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "progress/counters.h"
#include "progress/keys.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace aloft;

constexpr int kWrites = 20000;
constexpr int kFlushes = 500;
constexpr int kJsonWrites = kWrites;  // the same count, so the worst cases compare

class BenchFolder {
 public:
  BenchFolder() {
    const char* base = std::getenv("ALOFT_BENCH_DIR");
    std::string pattern =
        ((base && *base ? fs::path(base) : fs::temp_directory_path()) / "aloft-store-bench-XXXXXX")
            .string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A store as a player's looks after a while: every key of the game holds a value.
void fillLikeAPlayer(Store& store) {
  for (std::string_view key : keys::kIntegerKeys)
    store.writeInt(key, 1);
  for (int i = 0; i < 12; ++i) {
    store.writeInt(keys::boughtAirplane(i), 1);
    store.writeInt(keys::boughtHelicopter(i), 1);
  }
  store.writeString(keys::kLastClaimDate, "2026-12-23");
  store.writeString(keys::kSound, "enabled");
}

// A progress store in a folder of its own, filled as a player's is; `store` is null when it did
// not open.
struct PlayerStore {
  BenchFolder folder;
  Log log;
  std::unique_ptr<SqliteStore> store = SqliteStore::open(folder.path(), log);
  PlayerStore() {
    if (store) fillLikeAPlayer(*store);
  }
};

// How often the system has taken this thread's core away (the machine's doing, not the call's).
long involuntarySwitches() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nivcsw;
}

// Each call's time, in microseconds. Reports the 50th and 99th percentile and the worst of all
// calls, and the worst of the calls during which the thread kept its core (on a loaded machine a
// call can be descheduled for a whole time slice; a call that waits, for a lock or the disk,
// counts as keeping it).
class Timings {
 public:
  explicit Timings(std::size_t calls) { us_.reserve(calls); }

  template <class Call>
  void time(int kind, Call&& call) {
    const long switches = involuntarySwitches();
    const auto start = Clock::now();
    call();
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    const bool kept = involuntarySwitches() == switches;
    us_.push_back(us);
    if (us > worst_) {
      worst_ = us;
      worstAt_ = us_.size() - 1;
      worstKind_ = kind;
    }
    if (!kept) ++preempted_;
    if (kept && us > worstKept_) worstKept_ = us;
  }

  void report(benchmark::State& state) {
    if (us_.empty()) return;
    std::sort(us_.begin(), us_.end());
    auto at = [this](double q) { return us_[static_cast<std::size_t>(q * (us_.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["worst_us"] = worst_;
    state.counters["worst_kept_core_us"] = worstKept_;
    state.counters["preempted"] = static_cast<double>(preempted_);
    state.counters["calls"] = static_cast<double>(us_.size());
    state.counters["worst_at"] = static_cast<double>(worstAt_);  // which call, from 0
  }
  int worstKind() const { return worstKind_; }

 private:
  std::vector<double> us_;
  double worst_ = 0, worstKept_ = 0;
  std::size_t worstAt_ = 0;
  int worstKind_ = 0;
  std::size_t preempted_ = 0;
};

// Times `call(i)` alone, after an untimed `before(i)`.
template <class Before, class Call>
void measure(benchmark::State& state, Before&& before, Call&& call) {
  const auto calls = static_cast<std::size_t>(state.range(0));
  Timings timings(calls);
  for (auto _ : state) {
    for (std::size_t i = 0; i < calls; ++i) {
      before(i);
      timings.time(0, [&] { call(i); });
    }
  }
  timings.report(state);
}

fs::path walOf(const SqliteStore& store) {
  fs::path wal = store.file();
  wal += "-wal";
  return wal;
}

// The WAL's size on the disk, in MiB.
double walMiB(const SqliteStore& store) {
  std::error_code ec;
  const auto bytes = fs::file_size(walOf(store), ec);
  return ec ? 0.0 : static_cast<double>(bytes) / (1024 * 1024);
}

template <class Call>
void measure(benchmark::State& state, Call&& call) {
  measure(
      state, [](std::size_t) {}, std::forward<Call>(call));
}

void sqliteCoinPickup(benchmark::State& state) {
  PlayerStore player;
  if (!player.store) return state.SkipWithError("the store did not open");
  SqliteStore* store = player.store.get();
  store->flush();
  double largestWal = 0;
  measure(
      state,
      [&](std::size_t i) {
        if (i % 500 == 0) largestWal = std::max(largestWal, walMiB(*store));
      },
      [&](std::size_t) { addToCounter(*store, keys::kCoinCount, 25); });
  store->waitForWriter();
  state.counters["wal_MiB"] = std::max(largestWal, walMiB(*store));  // the largest it was
  state.counters["pending_KiB"] = static_cast<double>(store->pendingBytes()) / 1024;
}
BENCHMARK(sqliteCoinPickup)->Arg(kWrites)->Iterations(1)->Unit(benchmark::kMillisecond);

// As a game writes: a level's worth of pickups, then a scene load's flush (untimed).
void sqliteCoinPickupBetweenSceneLoads(benchmark::State& state) {
  PlayerStore player;
  if (!player.store) return state.SkipWithError("the store did not open");
  SqliteStore* store = player.store.get();
  measure(
      state,
      [&](std::size_t i) {
        if (i % 200 == 0) store->flush();
      },
      [&](std::size_t) { addToCounter(*store, keys::kCoinCount, 25); });
}
BENCHMARK(sqliteCoinPickupBetweenSceneLoads)
    ->Arg(kWrites)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A level's worth of pickups (untimed), then the scene load's flush (timed).
void sqliteFlush(benchmark::State& state) {
  PlayerStore player;
  if (!player.store) return state.SkipWithError("the store did not open");
  SqliteStore* store = player.store.get();
  measure(
      state,
      [&](std::size_t) {
        for (int i = 0; i < 40; ++i)
          addToCounter(*store, keys::kCoinCount, 25);
      },
      [&](std::size_t) { store->flush(); });
}
BENCHMARK(sqliteFlush)->Arg(kFlushes)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same, timed until the writer thread has synced the file and refreshed the backup: what a
// flush costs the disk, off the frame thread.
void sqliteFlushUntilSynced(benchmark::State& state) {
  PlayerStore player;
  if (!player.store) return state.SkipWithError("the store did not open");
  SqliteStore* store = player.store.get();
  measure(
      state,
      [&](std::size_t) {
        for (int i = 0; i < 40; ++i)
          addToCounter(*store, keys::kCoinCount, 25);
        store->waitForWriter();
      },
      [&](std::size_t) {
        store->flush();
        store->waitForWriter();
      });
}
BENCHMARK(sqliteFlushUntilSynced)->Arg(kFlushes)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every store call a game's frames make, each timed: the coin balance read every frame, a pickup
// every third frame, the end of every frame, and a scene load's flush every 2,000 frames. Reports
// the worst single call of any kind and which kind it was (0 read, 1 write, 2 end of frame,
// 3 flush).
void sqliteWorstCallOfAGame(benchmark::State& state) {
  PlayerStore player;
  if (!player.store) return state.SkipWithError("the store did not open");
  SqliteStore* store = player.store.get();
  World world;
  store->flush();
  const auto frames = static_cast<std::size_t>(state.range(0));
  Timings timings(frames * 3);
  std::int32_t seen = 0;
  for (auto _ : state) {
    for (std::size_t frame = 0; frame < frames; ++frame) {
      timings.time(0, [&] { seen += store->readInt(keys::kCoinCount); });
      if (frame % 3 == 0) timings.time(1, [&] { addToCounter(*store, keys::kCoinCount, 25); });
      timings.time(2, [&] { store->endOfFrame(world); });
      if (frame % 2000 == 1999) timings.time(3, [&] { store->flush(); });
    }
  }
  benchmark::DoNotOptimize(seen);
  timings.report(state);
  state.counters["worst_kind"] = timings.worstKind();
}
BENCHMARK(sqliteWorstCallOfAGame)->Arg(kWrites)->Iterations(1)->Unit(benchmark::kMillisecond);

void memoryCoinPickup(benchmark::State& state) {
  MemoryStore store;
  fillLikeAPlayer(store);
  measure(state, [&](std::size_t) { addToCounter(store, keys::kCoinCount, 25); });
}
BENCHMARK(memoryCoinPickup)->Arg(kWrites)->Iterations(1)->Unit(benchmark::kMillisecond);

// What the machine does to 20,000 calls of a microsecond that touch nothing: the floor under
// every worst case above.
void noiseFloor(benchmark::State& state) {
  measure(state, [](std::size_t) {
    const auto end = Clock::now() + std::chrono::microseconds(1);
    while (Clock::now() < end) {
    }
  });
}
BENCHMARK(noiseFloor)->Arg(kWrites)->Iterations(1)->Unit(benchmark::kMillisecond);

// The baseline: the same keys as one JSON object, the whole file rewritten and fsynced per write.
void jsonRewriteCoinPickup(benchmark::State& state) {
  BenchFolder folder;
  MemoryStore keys;
  fillLikeAPlayer(keys);
  nlohmann::json values = nlohmann::json::object();
  for (const auto& [key, value] : keys.entries())
    std::visit([&values, &key](const auto& v) { values[key] = v; }, value);
  const fs::path file = folder.path() / "progress.json";
  bool failed = false;
  measure(state, [&](std::size_t) {
    values[std::string(keys::kCoinCount)] = values[std::string(keys::kCoinCount)].get<int>() + 25;
    const std::string text = values.dump();
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    failed |= fd < 0 ||
              ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
              ::fsync(fd) != 0;
    if (fd >= 0) ::close(fd);
  });
  if (failed) state.SkipWithError("a write failed");
}
BENCHMARK(jsonRewriteCoinPickup)->Arg(kJsonWrites)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
