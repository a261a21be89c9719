// A level flown to its end is kept as its last run, and as its best one when no faster win is
// kept; the kept run plays back the same, and watching it never touches the player's progress;
// the level grid offers a level's kept runs and comes back to the grid after one is watched.

#include "app/kept_runs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/program.h"
#include "flightschool/selected_lesson.h"
#include "game/level_end.h"
#include "game/watch_button.h"
#include "platform/ads/ads.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "progress/keys.h"
#include "support/scene_folder.h"

namespace aloft {
namespace {

namespace fs = std::filesystem;

// The first Career level takes the autopilot about a minute with its opening advert and panel.
constexpr int kFramesToWin = 60 * 150;

Options flightOptions(const fs::path& data) {
  Options o;
  o.headless = true;
  o.assets = ALOFT_ASSETS;
  o.dataDir = data.string();
  o.logLevel = "warning";
  o.startScene = "1st Mode";
  o.storeSets = {{"currentlvlindex", "0"}};
  o.autopilot = true;
  return o;
}

// `replay` played headless by --replay, on progress of its own below `data`.
Options replayOptions(const fs::path& data, const fs::path& replay) {
  Options o;
  o.headless = true;
  o.assets = ALOFT_ASSETS;
  o.dataDir = (data / "replayed").string();
  o.logLevel = "warning";
  o.replay = replay.string();
  return o;
}

// Runs frames until the level is won; false when it is not within the frames given.
bool flyToTheWin(Program& program) {
  for (int frame = 0; frame < kFramesToWin; ++frame) {
    program.step();
    if (levelEnd(program.world()) == LevelEnd::Won) return true;
  }
  return false;
}

struct KeptBest {
  const char* name;
  const char* bestTimes;  // the list of best times before the flight ("" for none)
  bool bestKept;          // whether the flight becomes the best run
};

class KeptRunsAfterAWin : public ::testing::TestWithParam<KeptBest> {};

TEST_P(KeptRunsAfterAWin, KeepTheLastAndTheFastest) {
  const KeptBest& c = GetParam();
  test::SceneFolder data({});
  if (*c.bestTimes) data.write("runs/best-times.json", c.bestTimes);
  Program program(flightOptions(data.path()));
  ASSERT_EQ(program.start(), 0);
  ASSERT_TRUE(flyToTheWin(program));
  program.step();  // the run is kept after the frame that shows the panel

  const KeptRuns& kept = *program.keptRuns();
  EXPECT_TRUE(kept.file("1st Mode", 0, KeptRun::Last));
  EXPECT_EQ(kept.file("1st Mode", 0, KeptRun::Best).has_value(), c.bestKept);
  EXPECT_FALSE(fs::exists(data.path() / "runs/flying.replay"));
  const std::optional<double> best = kept.bestTime("1st Mode", 0);
  ASSERT_TRUE(best);
  if (c.bestKept) {
    EXPECT_GT(*best, 20.0);
    EXPECT_LT(*best, 65.0);
    // The list is read back by the next start.
    EXPECT_EQ(KeptRuns(data.path() / "runs").bestTime("1st Mode", 0), best);
  } else {
    EXPECT_EQ(*best, 1.5);
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, KeptRunsAfterAWin,
                         ::testing::Values(KeptBest{"NoneYet", "", true},
                                           KeptBest{"ASlowerOne", R"({"1st-Mode-1": 900})", true},
                                           KeptBest{"AFasterOne", R"({"1st-Mode-1": 1.5})", false},
                                           KeptBest{"ADamagedList", R"({"1st-Mode-1": )", true},
                                           KeptBest{"ATimeThatIsNoTime",
                                                    R"({"1st-Mode-1": "fast"})", true}),
                         [](const auto& info) { return std::string(info.param.name); });

std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The level keeps its last five runs: a sixth drops the oldest, an earlier version's last run
// first; another level's runs stay.
TEST(KeptRuns, KeepTheLastFewAndDropTheOldest) {
  test::SceneFolder data({});
  data.write("runs/1st-Mode-1-last.replay", "an earlier version's");
  for (int n = 1; n <= 4; ++n)
    data.write("runs/" + keptRunFileName("1st-Mode-1", n, false, 9.0, 0, 1000 + n), "older");
  const std::string otherLevel = keptRunFileName("1st-Mode-2", 1, true, 30.0, 50, 900);
  data.write("runs/" + otherLevel, "another level's");
  Program program(flightOptions(data.path()));
  ASSERT_EQ(program.start(), 0);
  const std::int32_t coinsBefore = program.world().store().readInt(keys::kCoinCount);
  ASSERT_TRUE(flyToTheWin(program));
  program.step();

  const std::vector<RunWatching::Run> runs = program.keptRuns()->runs("1st Mode", 0);
  ASSERT_EQ(runs.size(), 6u);  // the best, and the last five
  EXPECT_TRUE(runs[0].best);
  EXPECT_EQ(runs[0].name, "1st-Mode-1-best.replay");
  const RunWatching::Run& newest = runs[1];
  EXPECT_FALSE(newest.best);
  EXPECT_EQ(newest.outcome, RunWatching::Outcome::Won);
  ASSERT_TRUE(newest.seconds);
  EXPECT_NEAR(*newest.seconds, *program.keptRuns()->bestTime("1st Mode", 0), 0.01);
  EXPECT_EQ(newest.coins, program.world().store().readInt(keys::kCoinCount) - coinsBefore);
  EXPECT_GT(newest.coins.value_or(0), 0);
  EXPECT_TRUE(newest.ended);
  EXPECT_EQ(fileText(data.path() / "runs" / newest.name),
            fileText(data.path() / "runs/1st-Mode-1-best.replay"));
  for (int i = 2; i < 6; ++i)
    EXPECT_EQ(runs[i].outcome, RunWatching::Outcome::Failed) << "the older runs stay";
  EXPECT_FALSE(fs::exists(data.path() / "runs/1st-Mode-1-last.replay"));
  EXPECT_TRUE(fs::exists(data.path() / "runs" / otherLevel));
  EXPECT_EQ(program.keptRuns()->file("1st Mode", 0, KeptRun::Last),
            data.path() / "runs" / newest.name);
}

// A data folder an earlier version kept runs in (one last run, one best) shows both and plays
// them, picked by name, on a copy of the progress.
TEST(KeptRuns, AnEarlierVersionsFolderStillShowsAndPlaysItsRuns) {
  test::SceneFolder flown({});
  std::string replay;
  {
    Program program(flightOptions(flown.path()));
    ASSERT_EQ(program.start(), 0);
    ASSERT_TRUE(flyToTheWin(program));
    program.step();
    replay = fileText(*program.keptRuns()->file("1st Mode", 0, KeptRun::Last));
  }
  test::SceneFolder data({});
  data.write("runs/1st-Mode-1-last.replay", replay);
  data.write("runs/1st-Mode-1-best.replay", replay);
  data.write("runs/best-times.json", R"({"1st-Mode-1": 41.5})");
  Options o = flightOptions(data.path());
  o.autopilot = false;
  o.startScene = "Mainmenu";
  Program program(o);
  ASSERT_EQ(program.start(), 0);
  program.step();

  const std::vector<RunWatching::Run> runs = program.keptRuns()->runs("1st Mode", 0);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_TRUE(runs[0].best);
  EXPECT_EQ(runs[0].seconds, 41.5);
  EXPECT_EQ(runs[1].name, "1st-Mode-1-last.replay");
  EXPECT_EQ(runs[1].outcome, RunWatching::Outcome::Unknown);
  const RunWatching::Kept kept = program.world().service<RunWatching>().kept("1st Mode", 0);
  EXPECT_TRUE(kept.last);
  EXPECT_TRUE(kept.best);

  const StoreEntries progress = program.world().store().entries();
  RunWatching& watching = program.world().service<RunWatching>();
  for (const char* notARun : {"../../progress.db", "1st-Mode-2-best.replay", "best-times.json"}) {
    watching.requested = RunWatching::Which::Last;
    watching.run = notARun;
    watching.scene = "1st Mode";
    watching.level = 0;
    program.step();
    EXPECT_FALSE(program.watching()) << notARun;
  }
  watching.requested = RunWatching::Which::Last;
  watching.run = "1st-Mode-1-last.replay";
  watching.scene = "1st Mode";
  watching.level = 0;
  program.step();
  ASSERT_TRUE(program.watching());
  for (int frame = 0; program.watching() && frame < kFramesToWin; ++frame)
    program.step();
  ASSERT_FALSE(program.watching());
  EXPECT_EQ(program.replayDifference(), "");
  program.step();
  EXPECT_EQ(program.world().scenes().currentName(), "Mainmenu");
  EXPECT_EQ(program.world().store().entries(), progress);
  EXPECT_EQ(program.keptRuns()->runs("1st Mode", 0).size(), 2u) << "watching keeps no run";
}

bool shows(Program& program, const std::string& path) {
  const SceneObject* o = program.world().find(path);
  return o && o->activeInHierarchy();
}

// Presses the button at `path` as soon as it can be pressed; false when it never can.
bool press(Program& program, const std::string& path) {
  for (int frame = 0; frame < 600; ++frame) {
    SceneObject* o = program.world().find(path);
    if (Button* button = o ? o->component<Button>() : nullptr; button && button->clickable()) {
      button->click();
      program.step();
      return true;
    }
    program.step();
  }
  return false;
}

struct ModeLevel {
  const char* name;
  const char* scene;
  const char* levelIndexKey;
};

class KeptRunsOfAMode : public ::testing::TestWithParam<ModeLevel> {};

// Watched straight from the win panel, where the mode may have stopped time or slowed it, in a
// session whose clocks have run on since the run began.
TEST_P(KeptRunsOfAMode, PlayBackTheSameAndAreWatchedOnACopyOfTheProgress) {
  const ModeLevel& m = GetParam();
  test::SceneFolder data({});
  fs::path keptFile;
  {
    Options flight = flightOptions(data.path());
    flight.startScene = m.scene;
    flight.storeSets = {{m.levelIndexKey, "0"}};
    Program program(flight);
    ASSERT_EQ(program.start(), 0);
    ASSERT_TRUE(flyToTheWin(program));
    program.step();
    keptFile = program.keptRuns()->file(m.scene, 0, KeptRun::Last).value_or("");
    ASSERT_FALSE(keptFile.empty());

    const std::int32_t coins = program.world().store().readInt(keys::kCoinCount);
    ASSERT_GT(coins, 0);
    // The panel's list: the best run, then the last, picked.
    ASSERT_TRUE(press(program, "/Canvas/Win Panel/Runs"));
    EXPECT_TRUE(shows(program, "/Canvas/Runs Panel/Card/Run 2"));
    EXPECT_FALSE(shows(program, "/Canvas/Runs Panel/Card/Run 3"));
    EXPECT_FALSE(shows(program, "/Canvas/Runs Panel/Card/Play")) << "the panel has its own";
    ASSERT_TRUE(press(program, "/Canvas/Runs Panel/Card/Run 2"));
    ASSERT_TRUE(program.watching());
    int frames = 0;
    for (; program.watching() && frames < kFramesToWin; ++frames)
      program.step();
    EXPECT_FALSE(program.watching());
    EXPECT_GT(frames, 60 * 20);  // the whole flight played, not a moment of it
    EXPECT_EQ(program.replayDifference(), "");
    // The watched run won again, on its own copy: the player's coins are as they were.
    EXPECT_EQ(program.world().store().readInt(keys::kCoinCount), coins);
  }

  // And from the command line's --replay.
  Program replayed(replayOptions(data.path(), keptFile));
  ASSERT_EQ(replayed.start(), 0);
  EXPECT_EQ(replayed.run(), 0);
  EXPECT_EQ(replayed.replayDifference(), "");
  EXPECT_GT(replayed.replayPlayer()->checksPassed(), 20u);
}

INSTANTIATE_TEST_SUITE_P(Modes, KeptRunsOfAMode,
                         ::testing::Values(ModeLevel{"Career", "1st Mode", "currentlvlindex"},
                                           ModeLevel{"Survival", "2ndMode", "currentlvlindex2"},
                                           ModeLevel{"Rescue", "3rdMode", "currentlvlindex3"}),
                         [](const auto& info) { return std::string(info.param.name); });
// A kept run began in a running session, whose app-open advert had long been closed: played on a
// new world by --replay, where a person watches the adverts, none covers the flight (before, the
// launch's app-open advert waited for a close the recording never had, over the whole replay).
TEST(KeptRuns, ReplayedOnANewWorldShowNoAppOpenAdvert) {
  test::SceneFolder data({});
  std::string kept;
  {
    Program program(flightOptions(data.path()));
    ASSERT_EQ(program.start(), 0);
    ASSERT_TRUE(flyToTheWin(program));
    program.step();
    const std::optional<fs::path> file = program.keptRuns()->file("1st Mode", 0, KeptRun::Last);
    ASSERT_TRUE(file);
    std::ifstream in(*file);
    kept.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string noOne = R"("adverts":"no one")";
  ASSERT_NE(kept.find(noOne), std::string::npos);  // the flight above had no one watching
  kept.replace(kept.find(noOne), noOne.size(), R"("adverts":"person")");

  struct Case {
    const char* name;
    bool markedMidSession;
    bool appOpenShows;
  };
  for (const Case& c : {Case{"a kept run", true, false}, Case{"a run from launch", false, true}}) {
    SCOPED_TRACE(c.name);
    std::string text = kept;
    const std::string mark = R"("appOpen":"shown",)";
    ASSERT_NE(text.find(mark), std::string::npos);
    if (!c.markedMidSession) text.erase(text.find(mark), mark.size());
    data.write("watched.replay", text);

    Program replayed(replayOptions(data.path(), data.path() / "watched.replay"));
    ASSERT_EQ(replayed.start(), 0);
    bool advertShown = false;
    while (!replayed.replayPlayer()->finished() && replayed.step())
      advertShown = advertShown || replayed.world().ads().fullscreenShowing();
    EXPECT_EQ(advertShown, c.appOpenShows);
    EXPECT_EQ(replayed.replayDifference(), "");
  }
}

TEST(KeptRuns, ALevelLeftBeforeItsEndIsNotKept) {
  test::SceneFolder data({});
  Program program(flightOptions(data.path()));
  ASSERT_EQ(program.start(), 0);
  for (int frame = 0; frame < 600; ++frame)
    program.step();
  EXPECT_TRUE(fs::exists(data.path() / "runs/flying.replay"));
  program.world().scenes().load("Mainmenu");
  program.step();
  program.step();
  EXPECT_FALSE(fs::exists(data.path() / "runs/flying.replay"));
  EXPECT_FALSE(program.keptRuns()->file("1st Mode", 0, KeptRun::Last));
}

// A lesson keeps its runs as a mode's level does; its run plays back the same, on a new world and
// watched from its end panel, which comes back to the lesson.
TEST(KeptRuns, OfALessonPlayBackTheSame) {
  test::SceneFolder data({});
  Options o = flightOptions(data.path());
  o.startScene = "FlightSchoolGrid";
  o.storeSets = {};
  o.clicks = {"/Canvas/Lessons/1"};
  Program program(o);
  ASSERT_EQ(program.start(), 0);
  ASSERT_TRUE(flyToTheWin(program));
  program.step();
  const std::vector<RunWatching::Run> runs = program.keptRuns()->runs("FlightSchool", 0);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_TRUE(runs[0].best);
  EXPECT_EQ(runs[1].outcome, RunWatching::Outcome::Won);
  ASSERT_TRUE(runs[1].seconds);
  EXPECT_GT(*runs[1].seconds, 5.0);
  EXPECT_LT(*runs[1].seconds, 120.0) << "the lesson's clock, not the session's";
  const fs::path kept = data.path() / "runs" / runs[1].name;
  EXPECT_FALSE(fs::exists(data.path() / "runs/FlightSchool-1-best.ghost")) << "no track to race";

  const StoreEntries progress = program.world().store().entries();
  ASSERT_TRUE(press(program, "/Canvas/Complete Panel/Runs"));
  ASSERT_TRUE(press(program, "/Canvas/Runs Panel/Card/Run 2"));
  ASSERT_TRUE(program.watching());
  for (int frame = 0; program.watching() && frame < kFramesToWin; ++frame)
    program.step();
  ASSERT_FALSE(program.watching());
  EXPECT_EQ(program.replayDifference(), "");
  program.step();
  EXPECT_EQ(program.world().scenes().currentName(), "FlightSchool");
  EXPECT_EQ(SelectedLesson::of(program.world()).number, 1);
  EXPECT_EQ(program.world().store().entries(), progress);

  // The lessons grid marks the lesson and opens its list instead of starting it.
  ASSERT_EQ(program.world().scenes().loadNow("FlightSchoolGrid"), "");
  program.step();
  EXPECT_TRUE(shows(program, "/Canvas/Lessons/1/Runs"));
  EXPECT_FALSE(shows(program, "/Canvas/Lessons/2/Runs"));
  ASSERT_TRUE(press(program, "/Canvas/Lessons/1"));
  EXPECT_TRUE(shows(program, "/Canvas/Runs Panel/Card/Run 2"));
  EXPECT_EQ(program.world().find("/Canvas/Runs Panel/Card/Title")->component<Text>()->text,
            "LESSON 1");
  ASSERT_TRUE(press(program, "/Canvas/Runs Panel/Card/Play"));
  program.step();
  EXPECT_EQ(program.world().scenes().currentName(), "FlightSchool");

  Program replayed(replayOptions(data.path(), kept));
  ASSERT_EQ(replayed.start(), 0);
  EXPECT_EQ(replayed.run(), 0);
  EXPECT_EQ(replayed.replayDifference(), "");
}

// A mode's level grid, as the home screen reaches it.
struct GridOfAMode {
  const char* name;
  const char* scene;
  const char* levelIndexKey;
  const char* homeCard;
  const char* select;  // the hangar's button that opens the grid
  const char* grid;
  const char* loading;  // the panel a level starts through
};

class KeptRunsOnTheGrid : public ::testing::TestWithParam<GridOfAMode> {};

TEST_P(KeptRunsOnTheGrid, AreWatchedFromItAndTheWatchingComesBackToIt) {
  const GridOfAMode& m = GetParam();
  test::SceneFolder data({});
  Options o = flightOptions(data.path());
  o.startScene = m.scene;
  o.storeSets = {{m.levelIndexKey, "0"}};
  Program program(o);
  ASSERT_EQ(program.start(), 0);
  ASSERT_TRUE(flyToTheWin(program));
  program.step();
  ASSERT_EQ(program.world().scenes().loadNow("Mainmenu"), "");
  ASSERT_TRUE(press(program, m.homeCard));
  ASSERT_TRUE(press(program, m.select));
  const std::string grid = m.grid;
  EXPECT_TRUE(shows(program, grid + "/Grid/Level 1/Runs"));
  EXPECT_FALSE(shows(program, grid + "/Grid/Level 2/Runs")) << "a level never flown has no mark";
  const StoreEntries progress = program.world().store().entries();

  ASSERT_TRUE(press(program, grid + "/Grid/Level 1"));
  EXPECT_TRUE(shows(program, grid + "/Runs Card")) << "a level with runs opens its list";
  EXPECT_FALSE(shows(program, m.loading));
  EXPECT_TRUE(shows(program, grid + "/Runs Card/Card/Play"));
  EXPECT_FALSE(shows(program, grid + "/Runs Card/Card/Run 3"));
  ASSERT_TRUE(press(program, grid + "/Runs Card/Card/Run 1"));  // the best
  ASSERT_TRUE(program.watching());
  EXPECT_EQ(program.world().scenes().currentName(), m.scene);
  for (int frame = 0; program.watching() && frame < kFramesToWin; ++frame)
    program.step();
  ASSERT_FALSE(program.watching());
  EXPECT_EQ(program.replayDifference(), "");
  program.step();

  // Back on the grid it was watched from, with the progress as it was.
  EXPECT_EQ(program.world().scenes().currentName(), "Mainmenu");
  EXPECT_TRUE(shows(program, grid));
  EXPECT_FALSE(shows(program, grid + "/Runs Card"));
  EXPECT_FALSE(shows(program, "/Canvas/Home"));
  EXPECT_EQ(program.world().store().entries(), progress);

  // A level with no runs starts at once.
  ASSERT_TRUE(press(program, grid + "/Grid/Level 2"));
  EXPECT_FALSE(shows(program, grid + "/Runs Card"));
  EXPECT_TRUE(shows(program, m.loading));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, KeptRunsOnTheGrid,
    ::testing::Values(GridOfAMode{"Career", "1st Mode", "currentlvlindex", "/Canvas/Home/Career",
                                  "/Canvas/Hangar/Select", "/Canvas/Career Levels",
                                  "/Canvas/Career Loading"},
                      GridOfAMode{"Survival", "2ndMode", "currentlvlindex2",
                                  "/Canvas/Home/Survival", "/Canvas/Hangar/Select",
                                  "/Canvas/Survival Levels", "/Canvas/Survival Loading"},
                      GridOfAMode{"Rescue", "3rdMode", "currentlvlindex3", "/Canvas/Home/Rescue",
                                  "/Canvas/Helicopter Hangar/Select", "/Canvas/Rescue Levels",
                                  "/Canvas/Rescue Loading"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace aloft
