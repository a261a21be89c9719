/*
 * Turns one kept run into the two short texts a list row shows, using nothing but its arguments.
 * The headline joins the outcome to the level time, and the details join whichever facts the run
 * has. Missing optional values are left out rather than shown as zero.
 */
#include "menus/run_words.h"

#include <fmt/format.h>

#include <cmath>

namespace aloft {

namespace {

// "48.1 s", and "1:05.2" from a minute on.
std::string levelTime(double seconds) {
  // Rounding to whole tenths comes before the choice of form, so 59.96 becomes 600 tenths and
  // reads "1:00.0", not "60.0 s". 65.2 gives 652: 1 minute, 65 % 60 = 5 seconds, 2 tenths.
  const long long tenths = std::llround(seconds * 10.0);
  if (tenths < 600) return fmt::format("{}.{} s", tenths / 10, tenths % 10);
  return fmt::format("{}:{:02}.{}", tenths / 600, tenths / 10 % 60, tenths % 10);
}

std::string ago(std::int64_t seconds) {
  const auto count = [](std::int64_t n, const char* one, const char* many) {
    return fmt::format("{} {} ago", n, n == 1 ? one : many);
  };
  // Divisions round down: 7199 seconds is still "1 hour ago".
  if (seconds < 60) return "just now";
  if (seconds < 3600) return fmt::format("{} min ago", seconds / 60);
  if (seconds < 86400) return count(seconds / 3600, "hour", "hours");
  return count(seconds / 86400, "day", "days");
}

}  // namespace

std::string runHeadline(const RunWatching::Run& run) {
  // The best mark outranks the stored outcome.
  const char* outcome = run.best                                      ? "BEST"
                        : run.outcome == RunWatching::Outcome::Won    ? "WON"
                        : run.outcome == RunWatching::Outcome::Failed ? "FAILED"
                                                                      : "EARLIER RUN";
  if (!run.seconds) return outcome;
  return fmt::format("{} \u00b7 {}", outcome, levelTime(*run.seconds));
}

std::string runDetails(const RunWatching::Run& run, std::int64_t now) {
  std::string details;
  const auto add = [&](const std::string& part) {
    details += details.empty() ? part : " \u00b7 " + part;
  };
  if (run.best) add("your fastest win");
  if (run.coins && *run.coins > 0) add(fmt::format("+{} coins", *run.coins));
  // An end time ahead of the device clock counts as zero and reads "just now".
  if (run.ended) add(ago(std::max<std::int64_t>(0, now - *run.ended)));
  // With this fallback the details are never empty.
  if (!run.best && !run.ended) add("kept by an earlier version");
  return details;
}

}  // namespace aloft
