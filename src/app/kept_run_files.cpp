/*
 * Turns a finished run into a file name, reads such names back, and works out which files have to
 * go. A folder listing parses each name into a record, and vectors of those records are then
 * narrowed to one level or weighed against the limits. Nothing is remembered between calls, and
 * nothing here touches a file beyond reading its type and size: runsOverLimits only returns names,
 * and its caller does the removing. Writing and parsing must agree on the fields and their order,
 * or runs already in the folder drop out of the list.
 */
#include "app/kept_run_files.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <system_error>

namespace aloft {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRunMark = "-run-";
constexpr std::string_view kEarlierLast = "-last.replay";
constexpr std::string_view kReplay = ".replay";

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The whole text must be digits: "12a", an empty field and a number too large for long long all
// give nothing. from_chars accepts a minus sign, hence the test for a negative value.
std::optional<long long> wholeNumber(std::string_view text) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// The fields are views into `text`, which must outlive them. "7-won-6150" gives three fields, and
// two dashes in a row give an empty one between them.
std::vector<std::string_view> dashSeparated(std::string_view text) {
  std::vector<std::string_view> fields;
  for (std::size_t from = 0;;) {
    const std::size_t dash = text.find('-', from);
    fields.push_back(text.substr(from, dash - from));
    if (dash == std::string_view::npos) return fields;
    from = dash + 1;
  }
}

// The newest first: by number within a level, by when it ended across levels (an earlier
// version's run, whose end is unknown, before any other).
bool newerInLevel(const KeptRunFile& a, const KeptRunFile& b) {
  return a.number > b.number;
}

bool endedEarlier(const KeptRunFile& a, const KeptRunFile& b) {
  const std::int64_t aEnded = a.ended.value_or(0), bEnded = b.ended.value_or(0);
  if (aEnded != bEnded) return aEnded < bEnded;
  return a.number < b.number;
}

}  // namespace

// Negative seconds, coins and end times are written as 0, because a minus sign would add a dash
// and the parser would then count one field too many. 61.5 seconds become 6150.
std::string keptRunFileName(const std::string& level, long long number, bool won, double seconds,
                            int coins, std::int64_t ended) {
  const long long centiseconds = std::llround(std::max(0.0, seconds) * 100.0);
  return fmt::format("{}{}{}-{}-{}-{}-{}{}", level, kRunMark, number, won ? "won" : "failed",
                     centiseconds, std::max(0, coins), std::max<std::int64_t>(0, ended), kReplay);
}

std::optional<KeptRunFile> parseKeptRunFileName(const std::string& name) {
  KeptRunFile run;
  run.name = name;
  if (endsWith(name, kEarlierLast)) {
    run.level = name.substr(0, name.size() - kEarlierLast.size());
    return run.level.empty() ? std::nullopt : std::optional(run);
  }
  // The last mark is taken, so a level whose own name holds "-run-" is still read whole. The mark
  // and the ending cannot overlap, so the length computed below does not drop under zero.
  // "A-1-run-7-won-6150-12-900.replay" leaves "7-won-6150-12-900": level "A-1", run 7, won, 61.5
  // s, 12 coins, ended at 900.
  const std::size_t mark = name.rfind(kRunMark);
  if (mark == std::string::npos || mark == 0 || !endsWith(name, kReplay)) return std::nullopt;
  const std::string_view rest = std::string_view(name).substr(
      mark + kRunMark.size(), name.size() - mark - kRunMark.size() - kReplay.size());
  const std::vector<std::string_view> fields = dashSeparated(rest);
  if (fields.size() != 5) return std::nullopt;
  const std::optional<long long> number = wholeNumber(fields[0]);
  const std::optional<long long> centiseconds = wholeNumber(fields[2]);
  const std::optional<long long> coins = wholeNumber(fields[3]);
  const std::optional<long long> ended = wholeNumber(fields[4]);
  if (!number || *number == 0 || !centiseconds || !coins || !ended) return std::nullopt;
  if (fields[1] != "won" && fields[1] != "failed") return std::nullopt;
  run.level = name.substr(0, mark);
  run.number = *number;
  run.outcome = fields[1] == "won" ? RunWatching::Outcome::Won : RunWatching::Outcome::Failed;
  run.seconds = static_cast<double>(*centiseconds) / 100.0;
  // Capped before the cast, as the name can hold a number that does not fit an int.
  run.coins = static_cast<int>(std::min<long long>(*coins, 1'000'000'000));
  run.ended = *ended;
  return run;
}

std::vector<KeptRunFile> listKeptRuns(const fs::path& folder) {
  std::vector<KeptRunFile> runs;
  std::error_code ec;
  // A folder that cannot be opened gives the end iterator at once, so the list is empty. increment
  // sets ec afresh, so a file whose type or size cannot be read is left out and the walk goes on.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::optional<KeptRunFile> run = parseKeptRunFileName(it->path().filename().string());
    if (!run) continue;
    run->bytes = it->file_size(ec);
    if (ec) continue;
    runs.push_back(std::move(*run));
  }
  return runs;
}

std::vector<KeptRunFile> runsOfLevel(const std::vector<KeptRunFile>& all,
                                     const std::string& level) {
  std::vector<KeptRunFile> runs;
  std::copy_if(all.begin(), all.end(), std::back_inserter(runs),
               [&](const KeptRunFile& run) { return run.level == level; });
  std::sort(runs.begin(), runs.end(), newerInLevel);
  return runs;
}

std::vector<std::string> runsOverLimits(const std::vector<KeptRunFile>& all,
                                        const KeptRunLimits& limits, const std::string& newest) {
  std::vector<std::string> dropped;
  std::vector<KeptRunFile> kept;
  // Each level first: its newest runs, as many as its count and its bytes allow.
  std::map<std::string, std::vector<KeptRunFile>> levels;
  for (const KeptRunFile& run : all)
    levels[run.level].push_back(run);
  for (auto& [level, runs] : levels) {
    std::sort(runs.begin(), runs.end(), newerInLevel);
    std::uintmax_t bytes = 0;
    bool full = false;  // once a run is dropped, so is every older one
    for (std::size_t i = 0; i < runs.size(); ++i) {
      // With a limit of 8 MB and runs of 3, 3, 4 and 1 MB, newest first, the third would make 10
      // and is dropped; the 1 MB run goes too, although it would have fitted.
      full = full || i >= limits.perLevel || bytes + runs[i].bytes > limits.levelBytes;
      // A level's first run stays even if it alone is over the byte limit, and so does `newest`;
      // their bytes still count.
      if (full && i > 0 && runs[i].name != newest) {
        dropped.push_back(runs[i].name);
        continue;
      }
      bytes += runs[i].bytes;
      kept.push_back(runs[i]);
    }
  }
  // Then all of them together: the runs that ended longest ago go first, but never a level's
  // newest, which its win or fail panel offers.
  std::sort(kept.begin(), kept.end(), endedEarlier);
  std::uintmax_t total = 0;
  for (const KeptRunFile& run : kept)
    total += run.bytes;
  std::map<std::string, long long> newestOfLevel;
  for (const KeptRunFile& run : kept)
    newestOfLevel[run.level] = std::max(newestOfLevel[run.level], run.number);
  for (const KeptRunFile& run : kept) {
    // The oldest go until the rest fits. If only protected runs are left, the total may stay above
    // the limit.
    if (total <= limits.allBytes) break;
    if (run.name == newest || run.number == newestOfLevel[run.level]) continue;
    dropped.push_back(run.name);
    total -= run.bytes;
  }
  return dropped;
}

}  // namespace aloft
