// The command line's values that would quietly do the wrong thing: an empty or relative data
// folder (an unset shell variable would write over the player's real progress), numbers that are
// not numbers, and --set values that the store would keep as something else. Each is a
// command-line error (status 2); what is fine stays fine. And where the folders go when there is
// no home to put them in.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/folders.h"
#include "app/options.h"
#include "platform/store/store_test_support.h"

namespace aloft::test {
namespace {

namespace fs = std::filesystem;

struct LineCase {
  std::vector<const char*> args;
  bool refused;
};

TEST(CommandLine, RefusesValuesThatWouldDoTheWrongThingQuietly) {
  const LineCase cases[] = {
      {{"--data-dir", ""}, true},
      {{"--data-dir", "saves"}, true},
      {{"--data-dir", "./saves"}, true},
      {{"--data-dir", "/tmp/aloft-saves"}, false},
      {{"--data-dir", "~/aloft-saves"}, false},
      {{"--render-scale", "nan"}, true},
      {{"--render-scale", "NaN"}, true},
      {{"--render-scale", "0x1p-1"}, true},
      {{"--render-scale", "inf"}, true},
      {{"--render-scale", "0.75"}, false},
      {{"--render-scale", "75e-2"}, false},
      {{"--fixed-dt", "nan"}, true},
      {{"--fixed-dt", "0x1p-6"}, true},
      {{"--fixed-dt", "0.02"}, false},
      {{"--seconds", "inf"}, true},
      {{"--seconds", "-nan"}, true},
      {{"--seconds", "infinity"}, true},
      {{"--seconds", "3"}, false},
      {{"--set", "CoinCount=2147483648"}, true},
      {{"--set", "CoinCount=-2147483649"}, true},
      {{"--set", "CoinCount=99999999999999999999"}, true},
      {{"--set", "CoinCount=2147483647"}, false},
      {{"--set", "Sound=abc"}, false},
      {{"--set", "LastClaimDate=2026-12-23"}, false},
  };
  std::fflush(stderr);
  for (const LineCase& c : cases) {
    std::vector<const char*> args = c.args;
    args.insert(args.begin(), "aloft");
    const ParsedOptions parsed = parseOptions(static_cast<int>(args.size()), args.data());
    EXPECT_EQ(parsed.exitCode == std::optional<int>(2), c.refused)
        << c.args[0] << " \"" << c.args[1] << "\"";
  }
}

// The folders the game picks from an environment without a home.
struct HomeCase {
  const char* name;
  std::map<std::string, std::string> variables;
  std::string accountHome;
  bool underTemporary;  // the folders are in the temporary folder (a private one)
};

TEST(Folders, WithoutAUsableHomeNeverLandInASharedTemporaryFolder) {
  TempFolder temporary, home;
  const HomeCase cases[] = {
      {"home set", {{"HOME", home.path().string()}}, "", false},
      {"no HOME, an account home", {}, home.path().string(), false},
      {"empty HOME, no account home", {{"HOME", ""}}, "", true},
      {"relative HOME", {{"HOME", "relative"}}, "", true},
      {"HOME that is not a folder",
       {{"HOME", (temporary / "none").string()}},
       "/nonexistent",
       true},
  };
  for (const HomeCase& c : cases) {
    SCOPED_TRACE(c.name);
    FolderEnvironment env;
    env.variable = [&c](const char* name) -> std::optional<std::string> {
      const auto it = c.variables.find(name);
      return it == c.variables.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    env.accountHome = c.accountHome;
    env.temporary = temporary.path();
    const Folders folders = resolveFolders(std::nullopt, env);
    EXPECT_TRUE(folders.keepProgress);
    if (!c.underTemporary) {
      EXPECT_EQ(folders.data, home / ".local/share/aloft");
      EXPECT_TRUE(folders.warning.empty()) << folders.warning;
      continue;
    }
    const fs::path own = folders.data.parent_path().parent_path().parent_path();
    EXPECT_EQ(own.parent_path(), temporary.path()) << folders.data;
    struct stat info {};
    ASSERT_EQ(::lstat(own.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "others can reach " << own;
    EXPECT_NE(folders.warning.find(own.string()), std::string::npos) << folders.warning;
  }

  // A private folder's name taken by someone else's open folder: this run keeps nothing, and
  // says so, rather than write into it.
  fs::remove_all(temporary / ("aloft-" + std::to_string(::getuid())));
  fs::create_directory(temporary / ("aloft-" + std::to_string(::getuid())));
  fs::permissions(temporary / ("aloft-" + std::to_string(::getuid())), fs::perms::all);
  FolderEnvironment env;
  env.variable = [](const char*) { return std::optional<std::string>(); };
  env.temporary = temporary.path();
  const Folders folders = resolveFolders(std::nullopt, env);
  EXPECT_FALSE(folders.keepProgress);
  EXPECT_NE(folders.warning.find("progress will not be kept in this run"), std::string::npos);
  EXPECT_NE(folders.data.parent_path(), temporary / ("aloft-" + std::to_string(::getuid())));
}

}  // namespace
}  // namespace aloft::test
