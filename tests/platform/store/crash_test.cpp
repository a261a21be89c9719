// Crash safety with real processes: a child writes counters and a long string in a loop and
// flushes now and then; it is killed with SIGKILL at a random moment, 200 times. After every kill
// the store opens without a repair, the file passes SQLite's integrity check, and it holds every
// write the child saw acknowledged (the one in flight may be missing, never half there).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "platform/core/log.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_test_support.h"
#include "progress/counters.h"
#include "support/test_seed.h"

namespace aloft::test {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 200;      // ALOFT_KILLS sets another number (scripts/store-torture)
constexpr int kFlushEvery = 50;  // writes
constexpr int kTextEvery = 5;    // writes

enum Kind : std::int32_t { kCounter, kText, kFlushStarted, kFlushDone };

struct Ack {
  std::int32_t kind = 0;
  std::int32_t value = 0;
};

// Several pages long, and every byte tells which write it belongs to.
std::string textFor(std::int32_t n) {
  std::string text = std::to_string(n) + ":";
  while (text.size() < 9000)
    text += std::to_string(n % 10);
  return text;
}

// The value a text was written with, or -1 when it is not exactly what one write wrote.
std::int32_t textValue(const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return -1;
  const std::int32_t n = std::stoi(text.substr(0, colon));
  return textFor(n) == text ? n : -1;
}

[[noreturn]] void writeUntilKilled(const fs::path& folder, int ackFd) {
  Log log;
  log.addSink(stderrSink());
  auto store = SqliteStore::open(folder, log);
  if (!store) _exit(3);
  auto ack = [ackFd](Kind kind, std::int32_t value) {
    const Ack a{kind, value};
    if (::write(ackFd, &a, sizeof a) != sizeof a) _exit(4);
  };
  for (int i = 1;; ++i) {
    const std::int32_t n = addToCounter(*store, "Counter", 1);
    ack(kCounter, n);
    if (i % kTextEvery == 0) {
      store->writeString("Text", textFor(n));
      ack(kText, n);
    }
    if (i % kFlushEvery == 0) {
      ack(kFlushStarted, n);
      store->flush();
      ack(kFlushDone, n);
    }
  }
}

TEST(StoreCrash, EveryAcknowledgedWriteSurvivesSigkill) {
  TempFolder folder;
  const int kills = sizeFromEnvironment("ALOFT_KILLS", kKills);
  const unsigned seed = testSeed("StoreCrash");
  std::mt19937 random(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::int32_t counter = 0;  // acknowledged so far, over all children
  std::int32_t text = 0;
  int killsInFlush = 0;
  int killsBeforeFirstWrite = 0;
  const auto started = std::chrono::steady_clock::now();

  for (int kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      writeUntilKilled(folder.path(), fds[1]);
    }
    ::close(fds[1]);

    // Where the kill lands: one in ten within the first milliseconds, while the child opens the
    // store; three in ten after a flush began (its checkpoint, WAL restart or backup); the rest
    // after a random number of acknowledged writes. Each plus a random wait.
    const int kind = std::uniform_int_distribution<int>(0, 9)(random);
    const bool early = kind == 0;
    const bool flushing = kind <= 3 && !early;
    const int acksBeforeKill = early ? 0 : std::uniform_int_distribution<int>(1, 160)(random);
    const auto extra =
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, early      ? 4000
                                                                        : flushing ? 3000
                                                                                   : 800)(random));
    int acks = 0;
    bool inFlush = false;
    auto take = [&](const Ack& a) {
      ++acks;
      if (a.kind == kCounter) counter = a.value;
      if (a.kind == kText) text = a.value;
      inFlush = a.kind == kFlushStarted;
    };
    Ack a;
    while ((flushing ? !inFlush : acks < acksBeforeKill) &&
           ::read(fds[0], &a, sizeof a) == sizeof a)
      take(a);
    std::this_thread::sleep_for(extra);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    while (::read(fds[0], &a, sizeof a) == sizeof a)
      take(a);
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended on its own, status " << status;
    killsInFlush += inFlush ? 1 : 0;  // the last acknowledgement was a flush's start
    killsBeforeFirstWrite += acks == 0 ? 1 : 0;

    // The files exactly as the kill left them pass the full integrity check (on a copy, so the
    // store below still finds the WAL to recover).
    {
      TempFolder image;
      for (const char* name : {"progress.db", "progress.db-wal"})
        if (fs::exists(folder / name)) fs::copy_file(folder / name, image / name);
      if (fs::exists(image / "progress.db")) {
        ASSERT_EQ(integrityOf(image / "progress.db"), "ok");
      }
    }
    Log log;
    log.capture(true);
    auto store = SqliteStore::open(folder.path(), log);
    ASSERT_TRUE(store);
    ASSERT_TRUE(log.captured().empty()) << log.captured().front();
    const std::int32_t storedCounter = store->readInt("Counter");
    ASSERT_GE(storedCounter, counter) << "an acknowledged write was lost";
    ASSERT_LE(storedCounter, counter + 1) << "more than the write in flight";
    const std::string storedText = store->readString("Text");
    if (text > 0 || !storedText.empty()) {
      const std::int32_t n = textValue(storedText);
      ASSERT_GE(n, text) << "an acknowledged string was lost or is half there";
      ASSERT_LE(n, text + kTextEvery);
    }
    counter = storedCounter;  // the in-flight write, if it landed, is the next child's start
    text = storedText.empty() ? 0 : textValue(storedText);
    store.reset();
    for (const char* name : {SqliteStore::kBackupName, SqliteStore::kOlderBackupName})
      if (fs::exists(folder / name)) {
        ASSERT_EQ(integrityOf(folder / name), "ok") << name;
      }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%d kills in %.1f s: %d inside a flush, %d before the first write; counter at %d\n",
              kills, seconds, killsInFlush, killsBeforeFirstWrite, counter);
  EXPECT_GT(counter, kills);
}

}  // namespace
}  // namespace aloft::test
