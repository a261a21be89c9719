// The player hears on screen, once per cause, that progress is not being kept: the notice comes
// half a second after the store's state changes, stays a few real seconds, goes at once when
// progress is kept again, and shows in --dump-ui. The last cases drive it from a real store on a
// read-only folder and on a full disk.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_journal.h"
#include "platform/store/store_test_support.h"
#include "platform/ui/progress_notice.h"
#include "platform/ui/ui_dump.h"

namespace aloft::test {
namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 0.125;  // real seconds, exact in binary

class ScriptedStore final : public Store {
 public:
  void become(ProgressKeeping keeping) { setKeeping(keeping); }
  void flush() override {}
  bool persistent() const override { return true; }

 protected:
  void saved(std::string_view, const StoreValue&) override {}
  void erased() override {}
};

// Each time a notice came up: when, and what it said, and how long it stayed.
struct Shown {
  double at = 0.0;
  std::string text;
  double seconds = 0.0;
};

// Runs frames of kFrame for `seconds`, calling `before(clock)` ahead of each, and lists the
// notices that came up.
template <class Before>
std::vector<Shown> watch(World& world, double seconds, Before before) {
  const auto& notice = world.service<ProgressNotice>();
  std::vector<Shown> shown;
  std::string last;
  for (double clock = 0.0; clock < seconds - 1e-9; clock += kFrame) {
    before(clock);
    world.runFrame(kFrame);
    const std::string& now = notice.text();
    if (!now.empty() && now != last) shown.push_back({clock, now, 0.0});
    if (!now.empty()) shown.back().seconds += kFrame;
    last = now;
  }
  return shown;
}

TEST(ProgressNotice, ComesOncePerCauseForAFewSecondsAndGoesWhenProgressIsKeptAgain) {
  using K = ProgressKeeping;
  struct Change {
    double at;
    K keeping;
  };
  struct Case {
    const char* name;
    std::vector<Change> script;
    std::vector<Shown> expected;
  };
  const std::string failing(ProgressNoticeTexts{}.of(K::Failing));
  const std::string readOnly(ProgressNoticeTexts{}.of(K::ReadOnly));
  const Case cases[] = {
      {"kept throughout", {}, {}},
      {"read-only from the start", {{0.0, K::ReadOnly}}, {{0.5, readOnly, 6.0}}},
      {"a failing disk, then a flush that works",
       {{1.0, K::Failing}, {3.0, K::Kept}},
       {{1.5, failing, 1.5}}},
      {"a failure the next flush mends at once", {{1.0, K::Failing}, {1.25, K::Kept}}, {}},
      {"failing again after it worked",
       {{1.0, K::Failing}, {3.0, K::Kept}, {5.0, K::Failing}},
       {{1.5, failing, 1.5}, {5.5, failing, 6.0}}},
      {"a cause that changes",
       {{0.0, K::InUse}, {2.0, K::NotKept}},
       {{0.5, std::string(ProgressNoticeTexts{}.of(K::InUse)), 1.5},
        {2.5, std::string(ProgressNoticeTexts{}.of(K::NotKept)), 6.0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    auto scripted = std::make_unique<ScriptedStore>();
    ScriptedStore& store = *scripted;
    world.installService<Store>(std::move(scripted));
    world.installService(std::make_unique<ProgressNotice>());
    std::size_t next = 0;
    const std::vector<Shown> shown = watch(world, 20.0, [&](double clock) {
      for (; next < c.script.size() && c.script[next].at <= clock + 1e-9; ++next)
        store.become(c.script[next].keeping);
    });
    ASSERT_EQ(shown.size(), c.expected.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_DOUBLE_EQ(shown[i].at, c.expected[i].at) << i;
      EXPECT_EQ(shown[i].text, c.expected[i].text) << i;
      EXPECT_DOUBLE_EQ(shown[i].seconds, c.expected[i].seconds) << i;
    }
  }
}

TEST(ProgressNotice, AnAnnouncementShowsFromTheFirstFrameAndGivesWayToProgressNotKept) {
  World world;
  auto scripted = std::make_unique<ScriptedStore>();
  ScriptedStore& store = *scripted;
  world.installService<Store>(std::move(scripted));
  world.installService(std::make_unique<ProgressNotice>()).announce("Crashed\nReport: x");
  const std::string failing(ProgressNoticeTexts{}.of(ProgressKeeping::Failing));
  const std::vector<Shown> shown = watch(world, 20.0, [&](double clock) {
    if (clock == 2.0) store.become(ProgressKeeping::Failing);
    if (clock == 4.0) store.become(ProgressKeeping::Kept);
  });
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, "Crashed\nReport: x");
  EXPECT_DOUBLE_EQ(shown[0].at, 0.0);
  EXPECT_EQ(shown[1].text, failing);
  EXPECT_DOUBLE_EQ(shown[1].at, 2.5);
  EXPECT_EQ(shown[2].text, "Crashed\nReport: x");
  EXPECT_DOUBLE_EQ(shown[2].at, 4.0);
  EXPECT_DOUBLE_EQ(shown[0].seconds + shown[1].seconds + shown[2].seconds,
                   ProgressNotice::kAnnouncedSeconds)
      << "on screen for its time from the first frame, the other notice taking part of it";
}

TEST(ProgressNotice, IsListedByTheUiDumpWhileItShows) {
  World world;
  auto scripted = std::make_unique<ScriptedStore>();
  ScriptedStore& store = *scripted;
  world.installService<Store>(std::move(scripted));
  world.installService(std::make_unique<ProgressNotice>());
  world.runFrame(kFrame);
  EXPECT_EQ(uiAsJsonLine(world), R"({"ui":[]})");
  store.become(ProgressKeeping::Failing);
  // The frame that sees the change, then half a second.
  for (double clock = 0.0; clock <= ProgressNotice::kSettleSeconds; clock += kFrame)
    world.runFrame(kFrame);
  EXPECT_EQ(uiAsJsonLine(world),
            R"({"notice":"Progress can't be saved right now\nProgress made this session may be )"
            R"(lost","ui":[]})");
}

// A real store on a folder the game may not write: the saved progress is there, and the notice
// says so once however often the game flushes.
TEST(ProgressNotice, AReadOnlyDataFolderShowsItOnce) {
  TempFolder folder;
  {
    Log log;
    auto store = SqliteStore::open(folder.path(), log);
    ASSERT_TRUE(store);
    store->writeInt("CoinCount", 725);
    store->flush();
  }
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                     fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
  const std::string problem = inChild([&]() -> std::string {
    if (!dropRoot()) return "cannot drop root";
    World world;
    Store& store = world.installService<Store>(openProgressStore(folder.path(), world.log()));
    world.installService(std::make_unique<ProgressNotice>());
    if (store.readInt("CoinCount") != 725) return "the saved progress was not read";
    const std::vector<Shown> shown = watch(world, 15.0, [&](double) {
      store.writeInt("CoinCount", store.readInt("CoinCount") + 1);
      store.flush();
    });
    if (shown.size() != 1) return "shown " + std::to_string(shown.size()) + " times";
    if (shown[0].text != ProgressNoticeTexts{}.of(ProgressKeeping::ReadOnly))
      return "said: " + shown[0].text;
    return "";
  });
  fs::permissions(folder.path(), fs::perms::owner_all);
  EXPECT_EQ(problem, "");
}

// A real store whose flushes fail (no file may grow): one notice however many flushes fail, and
// it goes at the first flush that works.
TEST(ProgressNotice, AFailedFlushShowsItOnceUntilAFlushWorks) {
  TempFolder folder;
  const std::string problem = inChild([&]() -> std::string {
    ::signal(SIGXFSZ, SIG_IGN);
    World world;
    auto& store = world.installService<Store>(SqliteStore::open(folder.path(), world.log()));
    auto& sqlite = static_cast<SqliteStore&>(store);
    world.installService(std::make_unique<ProgressNotice>());
    store.writeInt("CoinCount", 100);
    store.flush();
    sqlite.waitForWriter();
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit room = limit;
    limit.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    store.writeString("Story", std::string(StoreJournal::kCapacity + 1, 's'));
    const std::vector<Shown> full = watch(world, 3.0, [&](double) {
      store.writeInt("CoinCount", store.readInt("CoinCount") + 1);
      store.flush();
      sqlite.waitForWriter();
    });
    if (full.size() != 1) return "shown " + std::to_string(full.size()) + " times on a full disk";
    if (full[0].text != ProgressNoticeTexts{}.of(ProgressKeeping::Failing))
      return "said: " + full[0].text;
    ::setrlimit(RLIMIT_FSIZE, &room);
    store.flush();
    sqlite.waitForWriter();
    world.runFrame(kFrame);
    if (!world.service<ProgressNotice>().text().empty())
      return "still shown after a flush that worked";
    return "";
  });
  EXPECT_EQ(problem, "");
}

}  // namespace
}  // namespace aloft::test
