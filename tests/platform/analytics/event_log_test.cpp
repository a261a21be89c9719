/*
 * Checks how analytics events become lines of JSON, and when the dependency check reports back.
 * One test writes through a log to a real file and reads it back, while others call the line
 * builder directly and hold its output against the JSON library. The last uses the recorder found
 * in a world, whose result arrives only as frames run.
 */
#include "platform/analytics/event_log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/analytics/analytics_recorder.h"
#include "platform/core/world.h"

namespace aloft {
namespace {

namespace fs = std::filesystem;

TEST(EventLog, OneJsonLinePerEventWithParametersInOrderAndTheGameClock) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // folder.
  const fs::path dir =
      fs::temp_directory_path() / ("aloft_event_log_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "events.jsonl";
  {
    // The inner scope destroys the log before the file is read, so everything written has reached
    // it. The world is declared first and so outlives the log that was given its clock.
    World world;
    world.runFrame(0.25);
    EventLog log(file, false, world.time());
    ASSERT_TRUE(log.fileOpen());
    log.logEvent("Win_Career_1");
    log.logEvent(
        "ad_impression",
        {{"ad_source", std::string("Zeta")}, {"ad_format", std::string("INTER")}, {"value", 0.5}});
  }
  std::ifstream in(file);
  std::string first, second, extra;
  ASSERT_TRUE(std::getline(in, first));
  ASSERT_TRUE(std::getline(in, second));
  EXPECT_FALSE(std::getline(in, extra));
  EXPECT_EQ(first, R"({"event":"Win_Career_1","time":0.25})");
  EXPECT_EQ(second, R"({"event":"ad_impression","params":{"ad_source":"Zeta","ad_format":"INTER",)"
                    R"("value":0.5},"time":0.25})");
  fs::remove_all(dir);
}

TEST(EventLog, LinesReadAsTheSameJsonTheLibraryWouldWrite) {
  struct Case {
    std::string text;
    double value;
  };
  for (const Case& c : std::vector<Case>{{"plain", 12.0},
                                         {"quote \" and back\\slash", 0.1},
                                         {"tab\tnew\nline\x01", -0.0},
                                         {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9b\xa9", 1e21},
                                         {"", 123456.789}}) {
    const std::string line = EventLog::line(c.text, {{c.text, c.text}, {"v", c.value}}, c.value);
    // The ordered type keeps keys as they were added, where the plain one sorts them by name, so
    // the comparison also covers parameter order.
    nlohmann::ordered_json expected;
    expected["event"] = c.text;
    expected["params"][c.text] = c.text;
    expected["params"]["v"] = c.value;
    expected["time"] = c.value;
    EXPECT_EQ(line, expected.dump()) << c.text;
  }
  // JSON has no way to write infinity, so the value becomes null.
  EXPECT_EQ(EventLog::line("inf", {{"v", std::numeric_limits<double>::infinity()}}, 0.0),
            R"({"event":"inf","params":{"v":null},"time":0.0})");
}

TEST(EventLog, ATextThatIsNotUtf8StillGivesAValidLine) {
  // The byte 0xff never occurs in UTF-8, and 0xc3 opens a two-byte sequence that is cut short
  // here.
  const std::string line = EventLog::line("bad\xff", {{"ad_source", std::string("\xc3")}}, 1.0);
  EXPECT_TRUE(nlohmann::json::accept(line)) << line;
}

TEST(Analytics, TheDependencyCheckCompletesAtTheEndOfTheFrame) {
  World world;
  auto& recorder = static_cast<AnalyticsRecorder&>(world.analytics());
  recorder.setDependencyStatus(DependencyStatus::UnavailableMissing);
  std::vector<DependencyStatus> results;
  recorder.checkDependencies([&results](DependencyStatus s) { results.push_back(s); });
  EXPECT_TRUE(results.empty());
  world.runFrame(0.1);
  // A second frame shows that the callback runs once, not on every frame.
  world.runFrame(0.1);
  EXPECT_EQ(results, std::vector<DependencyStatus>{DependencyStatus::UnavailableMissing});
}

}  // namespace
}  // namespace aloft
