// The store on a real small disk: a 1 MiB memory file system mounted for one child process (a
// mount namespace of its own; skipped where the tests may not mount). A new profile with 1 MiB
// free keeps everything; with no room for the pending writes the store writes through the
// database; a disk with no room at all warns, shows the notice, and leaves nothing behind that
// keeps the disk full.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_journal.h"
#include "platform/store/store_test_support.h"

namespace aloft::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCannotMount = "cannot mount";

// Runs `body` in a child with a 1 MiB file system mounted on `folder`.
std::string onSmallDisk(const fs::path& folder, const std::function<std::string()>& body) {
  return inChild([&]() -> std::string {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("aloft-small", folder.c_str(), "tmpfs", 0, "size=1m") != 0)
      return kCannotMount;
    return body();
  });
}

std::uint64_t freeBytes(const fs::path& folder) {
  struct statvfs info {};
  ::statvfs(folder.c_str(), &info);
  return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

// Takes the disk's room until about `leave` bytes are free.
void fillLeaving(const fs::path& folder, std::uint64_t leave) {
  const int fd = ::open((folder / "ballast").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const std::string block(4096, 'b');
  while (freeBytes(folder) > leave && ::write(fd, block.data(), block.size()) > 0) {
  }
  ::close(fd);
}

struct Warnings {
  std::vector<std::string> lines;
  void attach(Log& log) {
    log.addSink([this](LogLevel level, std::string_view line) {
      if (level >= LogLevel::Warning) lines.emplace_back(line);
    });
  }
  bool any(std::string_view text) const {
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

// A short run of play: coins and a date every frame, a scene load's flush now and then.
void play(SqliteStore& store, World& world, int frames) {
  for (int frame = 1; frame <= frames; ++frame) {
    store.writeInt("CoinCount", store.readInt("CoinCount") + 25);
    store.writeString("LastClaimDate", "2026-12-" + std::to_string(frame));
    if (frame % 20 == 0) store.flush();
    store.endOfFrame(world);
  }
  store.waitForWriter();
}

std::string reopenHolds(const fs::path& folder, std::int32_t coins) {
  Log log;
  auto store = SqliteStore::open(folder, log);
  if (!store) return "the store does not open again";
  if (store->readInt("CoinCount") != coins)
    return "the next start has " + std::to_string(store->readInt("CoinCount")) + " coins, not " +
           std::to_string(coins);
  return "";
}

std::string newProfileWithOneMebibyte(const fs::path& folder) {
  World world;
  Log log;
  Warnings warnings;
  warnings.attach(log);
  {
    auto store = SqliteStore::open(folder, log);
    if (!store) return "no store";
    if (store->pendingBytes() > StoreJournal::kInitialRoom) return "the pending writes start large";
    play(*store, world, 300);
    if (store->keeping() != ProgressKeeping::Kept) return "progress is not kept";
  }
  if (!warnings.lines.empty()) return "warned: " + warnings.lines[0];
  if (fs::exists(folder / (std::string(SqliteStore::kFileName) + StoreJournal::kSuffix)))
    return "the pending writes were left after an orderly quit";
  return reopenHolds(folder, 300 * 25);
}

std::string noRoomForThePendingWrites(const fs::path& folder) {
  World world;
  Log log;
  Warnings warnings;
  warnings.attach(log);
  {
    auto first = SqliteStore::open(folder, log);  // the database exists before the disk fills
    if (!first) return "no store";
  }
  fillLeaving(folder, 56 << 10);  // room for the database, not for the pending writes
  {
    auto store = SqliteStore::open(folder, log);
    if (!store) return "no store on the full disk";
    play(*store, world, 60);
    if (store->keeping() != ProgressKeeping::Kept)
      return "progress is not kept: " + (warnings.lines.empty() ? "" : warnings.lines.back());
  }
  if (!warnings.any("each frame's changes are saved to the database"))
    return warnings.lines.empty() ? "no warning" : "warned: " + warnings.lines[0];
  if (warnings.any("progress is not being kept")) return "said progress is not kept";
  return reopenHolds(folder, 60 * 25);
}

std::string noRoomAtAll(const fs::path& folder) {
  World world;
  Log log;
  Warnings warnings;
  warnings.attach(log);
  {
    auto store = SqliteStore::open(folder, log);
    if (!store) return "no store";
    play(*store, world, 20);  // saved before the disk fills
    fillLeaving(folder, 0);
    store->writeString("Story", std::string(200 << 10, 's'));
    play(*store, world, 40);
    if (store->keeping() != ProgressKeeping::Failing) return "the store says it keeps progress";
    if (!warnings.any("progress is not being kept")) return "no warning that progress is lost";
    store.reset();
    fs::remove(folder / "ballast");
    if (const std::uint64_t used = (1 << 20) - freeBytes(folder); used > (256 << 10))
      return "the store's files keep " + std::to_string(used >> 10) + " KiB of the disk";
  }
  return reopenHolds(folder, 20 * 25);
}

struct DiskCase {
  const char* name;
  std::string (*run)(const fs::path& folder);
};

class SmallDisk : public ::testing::TestWithParam<DiskCase> {};

TEST_P(SmallDisk, KeepsProgressOrSaysItCannot) {
  TempFolder folder;
  const std::string problem =
      onSmallDisk(folder.path(), [&] { return GetParam().run(folder.path()); });
  if (problem == std::string("child: ") + kCannotMount) GTEST_SKIP() << "no right to mount here";
  EXPECT_EQ(problem, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, SmallDisk,
                         ::testing::Values(DiskCase{"NewProfile", newProfileWithOneMebibyte},
                                           DiskCase{"NoRoomForPendingWrites",
                                                    noRoomForThePendingWrites},
                                           DiskCase{"NoRoomAtAll", noRoomAtAll}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace aloft::test
