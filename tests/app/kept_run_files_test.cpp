// The names of the kept runs tell what a list shows of them, and the oldest runs go first once a
// level keeps too many or the folder holds too much; a level's newest run always stays.

#include "app/kept_run_files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/scene_folder.h"

namespace aloft {
namespace {

TEST(KeptRunFiles, NamesReadBackWhatTheyWereWrittenWith) {
  // The name holds the seconds as whole hundredths, so 52.346 is written as 5235 and reads back as
  // 52.35. The last field is the time the run ended, in whole seconds.
  const std::string name = keptRunFileName("1st-Mode-12", 7, true, 52.346, 120, 1798778700);
  EXPECT_EQ(name, "1st-Mode-12-run-7-won-5235-120-1798778700.replay");
  const std::optional<KeptRunFile> run = parseKeptRunFileName(name);
  ASSERT_TRUE(run);
  EXPECT_EQ(run->level, "1st-Mode-12");
  EXPECT_EQ(run->number, 7);
  EXPECT_EQ(run->outcome, RunWatching::Outcome::Won);
  EXPECT_DOUBLE_EQ(*run->seconds, 52.35);
  EXPECT_EQ(run->coins, 120);
  EXPECT_EQ(run->ended, 1798778700);

  // Coins below zero are written as 0. A minus sign would add a second dash between two fields,
  // and such a name is refused, as "a-run-1-won--1-1.replay" is in the next test.
  const std::optional<KeptRunFile> failed =
      parseKeptRunFileName(keptRunFileName("2ndMode-1", 1, false, 3.0, -5, 10));
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->outcome, RunWatching::Outcome::Failed);
  EXPECT_EQ(failed->coins, 0);
}

TEST(KeptRunFiles, AnEarlierVersionsLastRunIsTheLevelsOldestAndOtherFilesAreNone) {
  const std::optional<KeptRunFile> earlier = parseKeptRunFileName("3rdMode-4-last.replay");
  ASSERT_TRUE(earlier);
  EXPECT_EQ(earlier->level, "3rdMode-4");
  // Number 0 is free for this run because a numbered name with 0 does not parse, so it sorts below
  // every numbered run of its level.
  EXPECT_EQ(earlier->number, 0);
  EXPECT_EQ(earlier->outcome, RunWatching::Outcome::Unknown);
  EXPECT_FALSE(earlier->ended);

  // Near misses: no level before the dash, a run number of 0, an unknown outcome, a field too few
  // or too many, a field that is no number, and text after the extension.
  for (const char* none :
       {"3rdMode-4-best.replay", "flying.replay", "best-times.json", "3rdMode-4-best.ghost",
        "-last.replay", "-run-1-won-1-1-1.replay", "a-run-0-won-1-1-1.replay",
        "a-run-1-lost-1-1-1.replay", "a-run-1-won-1-1.replay", "a-run-1-won-1-1-1-1.replay",
        "a-run-1-won-x-1-1.replay", "a-run-1-won-1-1-1.replay.partial", "a-run-1-won--1-1.replay"})
    EXPECT_FALSE(parseKeptRunFileName(none)) << none;
}

// Goes through a real file name, so the name and the fields agree. The size is not part of the
// name and is set afterwards. The level must not be empty and the number must be at least 1, or
// there is no parsed run to dereference.
KeptRunFile run(const std::string& level, long long number, std::uintmax_t bytes,
                std::int64_t ended) {
  KeptRunFile r = *parseKeptRunFileName(keptRunFileName(level, number, true, 1.0, 0, ended));
  r.bytes = bytes;
  return r;
}

KeptRunFile earlierLast(const std::string& level, std::uintmax_t bytes) {
  KeptRunFile r = *parseKeptRunFileName(level + "-last.replay");
  r.bytes = bytes;
  return r;
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
// The dropped runs are listed in text order, since the test sorts what it gets before comparing.
struct LimitCase {
  const char* name;
  std::vector<KeptRunFile> runs;
  KeptRunLimits limits;
  std::vector<std::string> dropped;  // their levels and numbers, "a 1"
};

std::string shortName(const std::string& fileName) {
  const KeptRunFile r = *parseKeptRunFileName(fileName);
  return r.level + " " + std::to_string(r.number);
}

class KeptRunLimitsCases : public ::testing::TestWithParam<LimitCase> {};

TEST_P(KeptRunLimitsCases, DropTheOldestFirst) {
  const LimitCase& c = GetParam();
  // The run just kept is the newest of level "a".
  std::string newest;
  // Starts below 0 so that an earlier version's run, number 0, could count as the newest too.
  long long most = -1;
  for (const KeptRunFile& r : c.runs)
    if (r.level == "a" && r.number > most) most = r.number, newest = r.name;
  std::vector<std::string> dropped;
  for (const std::string& name : runsOverLimits(c.runs, c.limits, newest))
    dropped.push_back(shortName(name));
  // Only which runs go is checked, not the order they are returned in.
  std::sort(dropped.begin(), dropped.end());
  EXPECT_EQ(dropped, c.dropped);
}

// Five runs and 1000 bytes for a level, 100000 bytes for the folder.
constexpr KeptRunLimits kFive{5, 1000, 100000};

// In ALevelsBytes, runs 4 and 3 take 700 of 1000 bytes and run 2 would make 1200, so it goes; run
// 1 goes as well, though 800 would fit. In the folder case 500 bytes must come down to 300: "c 1"
// ended first but is its level's newest and stays, so "a 1" (ended 100) and "b 1" (ended 200) go.
INSTANTIATE_TEST_SUITE_P(
    Folders, KeptRunLimitsCases,
    ::testing::Values(
        LimitCase{"WithinTheLimits",
                  {run("a", 1, 10, 100), run("a", 2, 10, 200), run("b", 1, 10, 150)},
                  kFive,
                  {}},
        LimitCase{"ASixthRun",
                  {run("a", 3, 10, 300), run("a", 1, 10, 100), run("a", 2, 10, 200),
                   run("a", 4, 10, 400), run("a", 5, 10, 500), run("a", 6, 10, 600)},
                  kFive,
                  {"a 1"}},
        LimitCase{"AnEarlierVersionsRunGoesFirst",
                  {earlierLast("a", 10), run("a", 1, 10, 100), run("a", 2, 10, 200),
                   run("a", 3, 10, 300), run("a", 4, 10, 400), run("a", 5, 10, 500)},
                  kFive,
                  {"a 0"}},
        LimitCase{"ALevelsBytes",  // the second oldest does not fit, so neither does the oldest
                  {run("a", 1, 100, 100), run("a", 2, 500, 200), run("a", 3, 400, 300),
                   run("a", 4, 300, 400)},
                  kFive,
                  {"a 1", "a 2"}},
        LimitCase{"ANewestRunOverItsLevelsBytesStays",
                  {run("a", 1, 10, 100), run("a", 2, 2000, 200)},
                  kFive,
                  {"a 1"}},
        LimitCase{"TheFoldersBytesTakeTheOldestOfAnyLevel",
                  {run("a", 1, 100, 100), run("a", 2, 100, 400), run("b", 1, 100, 200),
                   run("b", 2, 100, 300), run("c", 1, 100, 50)},
                  {5, 1000, 300},
                  {"a 1", "b 1"}},
        LimitCase{"EveryLevelKeepsItsNewestWhateverTheFolderHolds",
                  {run("a", 1, 100, 100), run("b", 1, 100, 200), run("c", 1, 100, 300)},
                  {5, 1000, 50},
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeptRunFiles, TheFolderListsEveryLevelsRunsWithTheirSizes) {
  test::SceneFolder folder({});
  folder.write(keptRunFileName("a", 1, true, 2.0, 3, 4), "12345");
  folder.write(keptRunFileName("a", 2, false, 2.0, 3, 5), "1");
  folder.write("b-last.replay", "123");
  folder.write("b-best.replay", "123");
  folder.write("flying.replay", "123");
  const std::vector<KeptRunFile> all = listKeptRuns(folder.path());
  // The best run and the flight still being recorded are not listed, which leaves three of the
  // five files.
  EXPECT_EQ(all.size(), 3u);
  const std::vector<KeptRunFile> a = runsOfLevel(all, "a");
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].number, 2);  // the newest first
  EXPECT_EQ(a[1].bytes, 5u);
  ASSERT_EQ(runsOfLevel(all, "b").size(), 1u);
  // A folder that does not exist gives an empty list, not an error.
  EXPECT_TRUE(listKeptRuns(folder.path() / "none").empty());
}

}  // namespace
}  // namespace aloft
