// The progress store on the coin-pickup path: one counter write (read, add 25, write), one flush
// (checkpoint and backup), and, in the same run, the baseline of rewriting a whole JSON file with
// fsync per write (20,000 of them too, so the worst cases compare; about 10 s). Each reports the
// 50th and 99th percentile and the worst single call, in microseconds, over its number of calls
// (the benchmark's argument).
//
// The files go to $ALOFT_BENCH_DIR, or the temporary directory: point it at the disk players use.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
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

// Times `call(i)` alone, after an untimed `before(i)`.
template <class Before, class Call>
void measure(benchmark::State& state, Before&& before, Call&& call) {
  const auto calls = static_cast<std::size_t>(state.range(0));
  std::vector<double> us;
  us.reserve(calls);
  std::size_t worstAt = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < calls; ++i) {
      before(i);
      const auto start = Clock::now();
      call(i);
      us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      if (us.back() > us[worstAt]) worstAt = i;
    }
  }
  std::sort(us.begin(), us.end());
  auto at = [&us](double q) { return us[static_cast<std::size_t>(q * (us.size() - 1))]; };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["worst_us"] = us.back();
  state.counters["calls"] = static_cast<double>(us.size());
  state.counters["worst_at"] = static_cast<double>(worstAt);  // which call, from 0
}

template <class Call>
void measure(benchmark::State& state, Call&& call) {
  measure(
      state, [](std::size_t) {}, std::forward<Call>(call));
}

void sqliteCoinPickup(benchmark::State& state) {
  BenchFolder folder;
  Log log;
  auto store = SqliteStore::open(folder.path(), log);
  if (!store) return state.SkipWithError("the store did not open");
  fillLikeAPlayer(*store);
  store->flush();
  measure(state, [&](std::size_t) { addToCounter(*store, keys::kCoinCount, 25); });
  state.counters["wal_MiB"] = store->walFrames() * 4096.0 / (1024 * 1024);
}
BENCHMARK(sqliteCoinPickup)->Arg(kWrites)->Iterations(1)->Unit(benchmark::kMillisecond);

// As a game writes: a level's worth of pickups, then a scene load's flush (untimed).
void sqliteCoinPickupBetweenSceneLoads(benchmark::State& state) {
  BenchFolder folder;
  Log log;
  auto store = SqliteStore::open(folder.path(), log);
  if (!store) return state.SkipWithError("the store did not open");
  fillLikeAPlayer(*store);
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
  BenchFolder folder;
  Log log;
  auto store = SqliteStore::open(folder.path(), log);
  if (!store) return state.SkipWithError("the store did not open");
  fillLikeAPlayer(*store);
  measure(
      state,
      [&](std::size_t) {
        for (int i = 0; i < 40; ++i)
          addToCounter(*store, keys::kCoinCount, 25);
      },
      [&](std::size_t) { store->flush(); });
}
BENCHMARK(sqliteFlush)->Arg(kFlushes)->Iterations(1)->Unit(benchmark::kMillisecond);

void memoryCoinPickup(benchmark::State& state) {
  MemoryStore store;
  fillLikeAPlayer(store);
  measure(state, [&](std::size_t) { addToCounter(store, keys::kCoinCount, 25); });
}
BENCHMARK(memoryCoinPickup)->Arg(kWrites)->Iterations(1)->Unit(benchmark::kMillisecond);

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
