// Recorded runs play back the same: a flight of each mode, at each game speed, recorded and
// replayed matches at every check; a replay whose inputs were changed names the step where it
// parts; a damaged file is an error naming the file and the line; the run being written can be
// copied out whole at any moment.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/program.h"
#include "app/replay_file.h"
#include "app/replay_player.h"
#include "app/replay_recorder.h"
#include "platform/core/world.h"

namespace aloft {
namespace {

namespace fs = std::filesystem;

struct Flight {
  const char* name;
  const char* startScene;
  std::vector<std::string> clicks;  // from the start scene into the level, then the speed button
  double seconds;
  double expectedSpeed;  // the time scale the recording must have reached
};

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

class ReplayRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("aloft-replay-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  Options baseOptions(const std::string& dataName) const {
    Options o;
    o.headless = true;
    o.assets = ALOFT_ASSETS;
    o.dataDir = (dir_ / dataName).string();
    o.logLevel = "warning";
    return o;
  }

  // Records the flight; returns the program's status.
  int record(const Flight& flight, const fs::path& file) const {
    Options o = baseOptions("recorded");
    o.startScene = flight.startScene;
    o.clicks = flight.clicks;
    o.autopilot = true;
    o.seconds = flight.seconds;
    o.stateHashEvery = 25;
    o.record = file.string();
    o.storeSets = {{"Unlocked", "3"}};
    Program program(o);
    if (int status = program.start(); status != 0) return status;
    return program.run();
  }

  struct Played {
    int status = 0;
    std::string difference;
    std::size_t checks = 0;
  };
  Played replay(const fs::path& file) const {
    Options o = baseOptions("replayed");
    o.replay = file.string();
    Program program(o);
    Played played;
    played.status = program.start();
    if (played.status != 0) return played;
    played.status = program.run();
    played.difference = program.replayDifference();
    played.checks = program.replayPlayer()->checksPassed();
    return played;
  }

  fs::path dir_;
};

const std::vector<Flight> kFlights = {
    {"career at 2x",
     "Splash",
     {"/Canvas/Home/Career", "/Canvas/Hangar/Select", "/Canvas/Career Levels/Grid/Level 1",
      "/Canvas/Flight Controls/Speed/2x"},
     40.0,
     2.0},
    {"survival at 3x",
     "Splash",
     {"/Canvas/Home/Survival", "/Canvas/Hangar/Select", "/Canvas/Survival Levels/Grid/Level 1",
      "/Canvas/Flight Controls/Speed/3x"},
     40.0,
     3.0},
    {"rescue at 2x",
     "Splash",
     {"/Canvas/Home/Rescue", "/Canvas/Helicopter Hangar/Select",
      "/Canvas/Rescue Levels/Grid/Level 1", "/Canvas/Flight Controls/Speed/2x"},
     45.0,
     2.0},
    {"flight-school lesson at 1x", "FlightSchoolGrid", {"/Canvas/Lessons/1"}, 25.0, 1.0},
};

TEST_F(ReplayRoundTrip, EveryModeAtItsSpeedPlaysBackTheSame) {
  for (const Flight& flight : kFlights) {
    SCOPED_TRACE(flight.name);
    const fs::path file = dir_ / "flight.replay";
    ASSERT_EQ(record(flight, file), 0);
    const ReplayRead read = readReplay(file);
    ASSERT_TRUE(read.replay) << read.error;
    const Replay& r = *read.replay;
    bool reachedSpeed = flight.expectedSpeed == 1.0;
    for (const ReplayTimeScale& t : r.timeScales)
      reachedSpeed = reachedSpeed || t.scale == flight.expectedSpeed;
    EXPECT_TRUE(reachedSpeed) << "the flight never ran at " << flight.expectedSpeed << "x";
    ASSERT_GT(r.checks.size(), 20u);

    const Played played = replay(file);
    EXPECT_EQ(played.status, 0) << played.difference;
    EXPECT_EQ(played.difference, "");
    EXPECT_EQ(played.checks, r.checks.size());
  }
}

// Changes the first stick value of the recording that is not 0: the replay must part from it,
// and say so at a step after that input.
TEST_F(ReplayRoundTrip, AChangedInputIsFoundAtTheStepItShowsIn) {
  const fs::path file = dir_ / "flight.replay";
  ASSERT_EQ(record(kFlights[3], file), 0);
  std::string text = readFile(file);
  const std::size_t at = text.find("\na 0.");
  ASSERT_NE(at, std::string::npos) << "no stick input was recorded";
  text.replace(at, 5, "\na -0.");
  writeFile(file, text);
  const Played played = replay(file);
  EXPECT_EQ(played.status, 3);
  EXPECT_NE(played.difference.find("step "), std::string::npos) << played.difference;
  EXPECT_NE(played.difference.find("differ"), std::string::npos) << played.difference;
}

TEST_F(ReplayRoundTrip, AReplayOfAnotherVersionStillPlaysAndTheCheckStands) {
  const fs::path file = dir_ / "flight.replay";
  ASSERT_EQ(record(kFlights[3], file), 0);
  std::string text = readFile(file);
  const std::size_t at = text.find("\nversion ");
  text.replace(at, text.find('\n', at + 1) - at, "\nversion 0.0.1-old");
  writeFile(file, text);
  testing::internal::CaptureStderr();
  const Played played = replay(file);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("was recorded by aloft 0.0.1-old; this is aloft"), std::string::npos) << said;
  EXPECT_EQ(played.status, 0) << played.difference;
}

// A replay file as it would be written, cut or spoiled in the ways files are.
TEST(ReplayFile, DamagedFilesAreErrorsNamingTheFileAndLine) {
  const std::string good =
      "aloft-replay 1\nversion 1\nstart {\"scene\": \"Splash\", \"seed\": 5489, \"utcNow\": "
      "\"2026-01-01T00:00:00Z\", \"network\": \"up\", \"ads\": \"fill\", \"adverts\": \"no one\", "
      "\"hashEvery\": 2, \"store\": {\"Coins\": 5}}\nd 0.02\na 0.5 Mouse X\nb 1 Fire1\np "
      "/Canvas/Pause\nf 3\nt 0\nh 2 4 00000000000000aa 00000000000000bb 00000000000000cc\ne\n";
  const ReplayRead ok = parseReplay(good, "run.replay");
  ASSERT_TRUE(ok.replay) << ok.error;
  EXPECT_EQ(ok.replay->frames.size(), 3u);
  EXPECT_EQ(ok.replay->frames[0].acts.size(), 3u);
  EXPECT_EQ(ok.replay->checks.at(0).frame, 2u);
  EXPECT_EQ(std::get<std::int32_t>(ok.replay->start.store.at("Coins")), 5);

  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const struct {
    const char* fault;
    std::string text;
    std::string error;
  } cases[] = {
      {"empty", "", "run.replay:1: an empty file"},
      {"another kind of file", "{\"format\": 1}\n", "run.replay:1: not a replay"},
      {"a later format", replaced("aloft-replay 1", "aloft-replay 7"),
       "run.replay:1: a replay of format 7"},
      {"cut before its end", good.substr(0, good.find("t 0")),
       "run.replay:9: the replay ends without its end mark"},
      {"cut inside the start", good.substr(0, 80), "run.replay:3: column"},
      {"a spoiled number", replaced("a 0.5", "a 0.5x"), "run.replay:5: expected an axis value"},
      {"an axis out of range", replaced("a 0.5", "a 7"), "run.replay:5: expected an axis value"},
      {"an unknown record", replaced("f 3", "z 3"), "run.replay:8: unknown record"},
      {"a spoiled hash", replaced("00000000000000bb", "0000000000zz00bb"),
       "run.replay:10: expected a check"},
      {"a check before any frame", replaced("d 0.02\n", "h 0 1 1 1 1\nd 0.02\n"),
       "run.replay:4: a record of the state before any frame"},
      {"frames without a length", replaced("d 0.02\n", ""),
       "run.replay:7: frames before their length"},
      {"a start without its scene", replaced("\"scene\": \"Splash\", ", ""),
       "run.replay:3: the start state is incomplete"},
      {"more after the end", good + "f 1\n", "run.replay:12: there is more after the end mark"},
  };
  for (const auto& c : cases) {
    const ReplayRead read = parseReplay(c.text, "run.replay");
    EXPECT_FALSE(read.replay) << c.fault;
    EXPECT_EQ(read.error.rfind(c.error, 0), 0u) << c.fault << ": " << read.error;
  }
}

TEST(ReplayFile, TheProgramSaysWhatIsWrongWithAReplayAndEndsWithStatusTwo) {
  const fs::path file = fs::temp_directory_path() / "aloft-damaged.replay";
  writeFile(file, "aloft-replay 1\nversion 1\n");
  Options o;
  o.headless = true;
  o.assets = ALOFT_ASSETS;
  o.replay = file.string();
  testing::internal::CaptureStderr();
  Program program(o);
  EXPECT_EQ(program.start(), 2);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(file.string() + ":3: expected the start state"), std::string::npos) << said;
  fs::remove(file);
}

// A button held when the recording began (a key still down as a kept run's level loads) was
// pressed before the run: the replay holds it from its first frame without a press there, as the
// run had it, and one pressed during the run is a press in the replay too.
TEST(ReplayFile, AButtonHeldBeforeTheRecordingIsHeldWithoutAPress) {
  const fs::path dir = fs::temp_directory_path() / "aloft-replay-held";
  fs::remove_all(dir);
  fs::create_directories(dir);
  World live;
  live.input().setButton("Fire1", true);
  live.input().setAxis("Mouse X", 0.5f);
  live.input().endOfFrame(live);
  ReplayStart start;
  start.scene = "1st Mode";
  ReplayRecorder recorder;
  ASSERT_EQ(recorder.begin(live, dir / "run.replay", start, "0.1.0"), "");
  recorder.beforeFrame(live, 1.0 / 60.0);
  recorder.afterFrame(live, 1);
  live.input().setButton("Fire2", true);
  recorder.beforeFrame(live, 1.0 / 60.0);
  recorder.afterFrame(live, 2);
  recorder.finish(live);

  const ReplayRead read = readReplay(dir / "run.replay");
  ASSERT_TRUE(read.replay) << read.error;
  EXPECT_EQ(read.replay->start.held, std::vector<std::string>{"Fire1"});
  World replayed;
  ReplayPlayer player(*read.replay);
  Input& input = replayed.input();
  player.beforeFrame(replayed);
  EXPECT_TRUE(input.button("Fire1"));
  EXPECT_FALSE(input.buttonDown("Fire1")) << "pressed in the replay's first frame";
  EXPECT_EQ(input.axis("Mouse X"), 0.5f);
  input.endOfFrame(replayed);
  player.beforeFrame(replayed);
  EXPECT_TRUE(input.buttonDown("Fire2"));
  EXPECT_TRUE(input.button("Fire1"));
  fs::remove_all(dir);
}

// What a crash report copies out: at every moment, the run up to the frame last begun, with that
// frame's acts, whether the records sit in the buffer, in the file or across the two.
TEST(ReplayFile, TheRunSoFarCopiesOutWholeAtAnyMoment) {
  const fs::path dir = fs::temp_directory_path() / "aloft-replay-so-far";
  fs::remove_all(dir);
  fs::create_directories(dir);
  ReplayStart start;
  start.scene = "1st Mode";
  ReplayWriter writer;
  ASSERT_EQ(writer.open(dir / "run.replay", "0.1.0", start), "");
  auto copied = [&] {
    const int fd = ::open((dir / "copy.replay").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_TRUE(writer.writeSoFar(fd));
    ::close(fd);
    return parseReplay(readFile(dir / "copy.replay"), "copy.replay");
  };
  StoreEntries big;  // a store larger than the buffer goes straight to the file
  for (int key = 0; key < 3000; ++key)
    big.emplace("key" + std::to_string(key), key);

  std::size_t checks = 0;
  for (int f = 0; f < 6000; ++f) {
    const float stick = static_cast<float>(f % 1000) / 1000.0f;
    writer.write(ReplayAct::Kind::Axis, "Mouse X", stick);
    if (f % 7 == 0) writer.act({ReplayAct::Kind::Press, "/Canvas/Pause", 0.0f});
    if (f % 500 == 250) {
      // Acts of a frame not yet begun are left out.
      const ReplayRead read = copied();
      ASSERT_TRUE(read.replay) << f << ": " << read.error;
      EXPECT_EQ(read.replay->frames.size(), static_cast<std::size_t>(f));
    }
    writer.frame(f < 3000 ? 1.0 / 60.0 : 1.0 / 30.0);
    if (f % 60 == 59) {
      writer.check({0, f, 1, 1, 2, 3});
      ++checks;
    }
    if (f == 2000) writer.store(big);
    if (f % 37 != 0 && f != 2000) continue;
    const ReplayRead read = copied();
    ASSERT_TRUE(read.replay) << f << ": " << read.error;
    const Replay& run = *read.replay;
    ASSERT_EQ(run.frames.size(), static_cast<std::size_t>(f) + 1);
    EXPECT_EQ(run.checks.size(), checks);
    EXPECT_EQ(run.stores.size(), f >= 2000 ? 1u : 0u);
    const ReplayFrame& last = run.frames.back();
    EXPECT_EQ(last.seconds, f < 3000 ? 1.0 / 60.0 : 1.0 / 30.0);
    ASSERT_FALSE(last.acts.empty());
    EXPECT_EQ(last.acts[0].value, stick);
  }
  ASSERT_TRUE(copied().replay);
  const std::string soFar = readFile(dir / "copy.replay");
  writer.close();
  EXPECT_EQ(readFile(dir / "run.replay"), soFar) << "after a whole frame, the copy is the file";
  const int nowhere = ::open("/dev/null", O_WRONLY);
  EXPECT_FALSE(writer.writeSoFar(nowhere)) << "nothing is being written";
  ::close(nowhere);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace aloft
