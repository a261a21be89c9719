// The diagnostic log: levels, the threshold, and the stamp on every line a sink writes.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace aloft::test {
namespace {

// With the threshold at warning, the debug and info lines never reach the sink, but capture still
// keeps them. The sink is handed the level and the bare text, with no time stamp.
TEST(Log, SinksSeeOnlyLinesAtOrAboveTheThresholdWhileCaptureKeepsAll) {
  Log log;
  std::vector<std::string> seen;
  log.addSink([&seen](LogLevel level, std::string_view line) {
    seen.push_back(std::string(logLevelName(level)) + ":" + std::string(line));
  });
  log.capture(true);
  log.setThreshold(LogLevel::Warning);
  log.debugf("d{}", 1);
  log.writef("i{}", 2);
  log.warnf("w{}", 3);
  log.errorf("e{}", 4);
  EXPECT_EQ(seen, (std::vector<std::string>{"warning:w3", "error:e4"}));
  EXPECT_EQ(log.captured(), (std::vector<std::string>{"d1", "i2", "w3", "e4"}));
}

TEST(Log, StampedLinesCarryUtcTimeToTheMillisecondAndTheLevel) {
  // The whole line has to match, so any extra text before the date or after the message, even a
  // line break, would fail the test.
  const std::regex stamped(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z warning Scene "A" loaded)");
  EXPECT_TRUE(std::regex_match(stampedLine(LogLevel::Warning, "Scene \"A\" loaded"), stamped))
      << stampedLine(LogLevel::Warning, "Scene \"A\" loaded");
}

TEST(Log, LevelNamesReadBack) {
  for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
    EXPECT_EQ(logLevelNamed(logLevelName(level)), level);
  // An unknown name gives no level at all, so a caller can tell it from a real one.
  EXPECT_EQ(logLevelNamed("verbose"), std::nullopt);
}

}  // namespace
}  // namespace aloft::test
