// What a list of kept runs says of each run.

#include "menus/run_words.h"

#include <gtest/gtest.h>

namespace aloft {
namespace {

using Outcome = RunWatching::Outcome;

// Pairs one kept run with the two texts expected for it; fields left as nullopt check what the
// words do without a time, a coin count or a date.
struct Words {
  RunWatching::Run run;
  const char* headline;
  const char* details;
};

TEST(RunWords, SayHowTheRunWentAndHowLongAgo) {
  // A fixed present in whole seconds keeps the ages exact: kNow - 3 * 86400 is three days ago.
  constexpr std::int64_t kNow = 1'800'000'000;
  // Tenths carry into the minutes, so 599.96 reads 10:00.0 and not 9:60.0, and a half rounds up,
  // 65.25 to 1:05.3. Zero coins are left out, like an absent count.
  const Words cases[] = {
      {{"b", true, Outcome::Won, 52.34, std::nullopt, std::nullopt},
       "BEST \u00b7 52.3 s",
       "your fastest win"},
      {{"r", false, Outcome::Won, 48.06, 125, kNow - 30},
       "WON \u00b7 48.1 s",
       "+125 coins \u00b7 just now"},
      {{"r", false, Outcome::Failed, 65.25, 0, kNow - 300}, "FAILED \u00b7 1:05.3", "5 min ago"},
      {{"r", false, Outcome::Won, 599.96, 10, kNow - 3600},
       "WON \u00b7 10:00.0",
       "+10 coins \u00b7 1 hour ago"},
      {{"r", false, Outcome::Failed, 3.0, std::nullopt, kNow - 3 * 86400},
       "FAILED \u00b7 3.0 s",
       "3 days ago"},
      {{"r", false, Outcome::Failed, 3.0, std::nullopt, kNow + 50},
       "FAILED \u00b7 3.0 s",
       "just now"},  // a clock set back since
      {{"old", false, Outcome::Unknown, std::nullopt, std::nullopt, std::nullopt},
       "EARLIER RUN",
       "kept by an earlier version"},
  };
  for (const Words& c : cases) {
    EXPECT_EQ(runHeadline(c.run), c.headline);
    EXPECT_EQ(runDetails(c.run, kNow), c.details) << c.headline;
  }
}

}  // namespace
}  // namespace aloft
