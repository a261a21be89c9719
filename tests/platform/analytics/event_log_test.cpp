#include "platform/analytics/event_log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "platform/analytics/analytics_recorder.h"
#include "platform/core/world.h"

namespace aloft {
namespace {

namespace fs = std::filesystem;

TEST(EventLog, OneJsonLinePerEventWithParametersInOrderAndTheGameClock) {
  const fs::path dir =
      fs::temp_directory_path() / ("aloft_event_log_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "events.jsonl";
  {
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

TEST(EventLog, ATextThatIsNotUtf8StillGivesAValidLine) {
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
  world.runFrame(0.1);
  EXPECT_EQ(results, std::vector<DependencyStatus>{DependencyStatus::UnavailableMissing});
}

}  // namespace
}  // namespace aloft
