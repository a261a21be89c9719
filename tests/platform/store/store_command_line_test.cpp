// The store on the command line: --set before the first scene, --dump-store at the end, and the
// program's store in the data folder, persistent across runs or in memory when it cannot be.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/options.h"
#include "app/program.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store.h"
#include "platform/store/store_test_support.h"
#include "progress/preferences.h"

namespace aloft::test {
namespace {

namespace fs = std::filesystem;

// Follows a value from the command line into the store and out again. The first tests call the
// text conversion, the option parser and the JSON writer directly; the later ones launch the built
// program through a shell and compare its exit status, stdout and stderr. The last test runs the
// program object in this process, destroys it and opens the database again to see what reached the
// disk. Each program test has a data folder of its own, so values pass between runs only within
// one test.
struct ValueCase {
  const char* text;
  StoreValue value;
};

class StoreValueFromText : public ::testing::TestWithParam<ValueCase> {};

TEST_P(StoreValueFromText, IsAnIntegerOnlyWhenTheWholeTextIsOne) {
  EXPECT_EQ(storeValueFromText(GetParam().text), GetParam().value) << GetParam().text;
}

// 2147483648 is one above the largest 32-bit integer, so it stays text instead of wrapping or
// being clamped. 007 counts as the integer 7 and loses its zeros, while a plus sign, a space at
// either end or a trailing letter makes the whole text a string.
INSTANTIATE_TEST_SUITE_P(
    Table, StoreValueFromText,
    ::testing::Values(ValueCase{"5", 5}, ValueCase{"-5", -5}, ValueCase{"0", 0},
                      ValueCase{"2147483647", INT32_MAX}, ValueCase{"-2147483648", INT32_MIN},
                      ValueCase{"007", 7}, ValueCase{"2147483648", std::string("2147483648")},
                      ValueCase{"-2147483649", std::string("-2147483649")},
                      ValueCase{"+5", std::string("+5")}, ValueCase{" 5", std::string(" 5")},
                      ValueCase{"5 ", std::string("5 ")}, ValueCase{"5x", std::string("5x")},
                      ValueCase{"1.5", std::string("1.5")}, ValueCase{"", std::string()},
                      ValueCase{"muted", std::string("muted")},
                      ValueCase{"2026-12-23", std::string("2026-12-23")}),
    [](const ::testing::TestParamInfo<ValueCase>& info) {
      // Test names may hold only letters, digits and underscores, so rows are named by index;
      // texts such as "-5" or "" could not serve.
      return "Row" + std::to_string(info.index);
    });

ParsedOptions parse(std::vector<const char*> args) {
  // Stands in for argv[0], so the listed arguments start at index 1 as in a real run.
  args.insert(args.begin(), "aloft");
  return parseOptions(static_cast<int>(args.size()), args.data());
}

TEST(StoreOptions, SetIsRepeatableAndSplitsAtTheFirstEqualsSign) {
  const ParsedOptions parsed =
      parse({"--set", "CoinCount=5", "--set", "Sound=muted", "--set", "Note=a=b", "--set", "E="});
  ASSERT_FALSE(parsed.exitCode);
  using Pair = std::pair<std::string, std::string>;
  // The pairs are still plain text here: "5" is not yet an integer. Note=a=b keeps its second
  // equals sign in the value, and E= is accepted with an empty value.
  EXPECT_EQ(
      parsed.options.storeSets,
      (std::vector<Pair>{{"CoinCount", "5"}, {"Sound", "muted"}, {"Note", "a=b"}, {"E", ""}}));
  EXPECT_FALSE(parsed.options.dumpStore);
  EXPECT_TRUE(parse({"--dump-store"}).options.dumpStore);
}

TEST(StoreOptions, SetWithoutAKeyIsRefused) {
  std::fflush(stderr);
  // A missing equals sign and an empty key both end with exit code 2; only the value may be empty.
  EXPECT_EQ(parse({"--set", "CoinCount"}).exitCode, 2);
  EXPECT_EQ(parse({"--set", "=5"}).exitCode, 2);
}

TEST(StoreJsonLine, HoldsEveryKeyWithNumbersAndStrings) {
  MemoryStore store;
  EXPECT_EQ(storeAsJsonLine(store), R"({"store": {}})");
  store.writeInt("CoinCount", 5);
  store.writeString("Sound", "muted");
  store.writeString("Quote", "say \"hi\"\n");
  store.writeInt("Low", INT32_MIN);
  // Keys come out sorted, not in the order written: Low was written last but stands second. In the
  // raw literal \n is a backslash and an n, so the stored line break must be escaped, which keeps
  // the output on one line.
  EXPECT_EQ(storeAsJsonLine(store),
            R"({"store": {"CoinCount": 5, "Low": -2147483648, "Quote": "say \"hi\"\n", )"
            R"("Sound": "muted"}})");
}

struct ProgramRun {
  // Stays -1 when the pipe cannot be opened or the command does not exit normally.
  int status = -1;
  std::string out;  // stdout only
  std::string err;
};

ProgramRun runAloft(const fs::path& dataDir, const std::string& arguments) {
  TempFolder scratch;
  // popen hands back one stream only, so stderr goes to a scratch file. The arguments are pasted
  // in unquoted, which lets the shell split them into words.
  const std::string command = std::string(ALOFT_PROGRAM) + " --headless --assets " +
                              ALOFT_TEST_DATA + " --start-scene Fixture --seconds 1 --data-dir '" +
                              dataDir.string() + "' " + arguments + " 2>'" +
                              (scratch / "stderr").string() + "'";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
    run.out.append(buffer.data(), n);
  // pclose waits for the command to end, so the stderr file is complete before it is read below.
  // WEXITSTATUS has a meaning only when WIFEXITED holds.
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.err = readFile(scratch / "stderr");
  return run;
}

TEST(StoreProgram, SetValuesAreDumpedAndKeptForTheNextRun) {
  TempFolder data;
  const ProgramRun first =
      runAloft(data.path(), "--set CoinCount=5 --set Sound=muted --dump-store");
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, "{\"store\": {\"CoinCount\": 5, \"Sound\": \"muted\"}}\n") << first.err;
  EXPECT_TRUE(fs::exists(data / SqliteStore::kFileName));
  EXPECT_TRUE(fs::exists(data / SqliteStore::kBackupName)) << "the scene load did not flush";

  // Sound is not set in this run, so "muted" can come only from the folder the first run left,
  // while 30 replaces the stored 5.
  const ProgramRun second = runAloft(data.path(), "--set CoinCount=30 --dump-store");
  EXPECT_EQ(second.out, "{\"store\": {\"CoinCount\": 30, \"Sound\": \"muted\"}}\n") << second.err;
  const ProgramRun quiet = runAloft(data.path(), "");
  EXPECT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_EQ(quiet.out, "");
}

TEST(StoreProgram, SetSaysWhenItStoresAString) {
  TempFolder data;
  const ProgramRun run = runAloft(data.path(), "--set Sound=abc --set CoinCount=5 --dump-store");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("--set Sound: \"abc\" is not an integer, so it is stored as a string"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("--set CoinCount"), std::string::npos) << run.err;
}

TEST(StoreProgram, AnUnusableDataFolderStillRunsAndSaysProgressIsNotKept) {
  TempFolder base;
  // A regular file stands where a parent folder is needed, so creating the data folder fails even
  // for root, whom removed write permissions would not stop.
  writeFile(base / "file", "");
  const fs::path data = base / "file/aloft";
  const ProgramRun run = runAloft(data, "--set CoinCount=5 --dump-store");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "{\"store\": {\"CoinCount\": 5}}\n");
  EXPECT_NE(run.err.find("The data folder " + data.string() +
                         " cannot be written (Not a directory); progress will not be kept in "
                         "this run"),
            std::string::npos)
      << run.err;
}

TEST(StoreProgram, ItsPreferencesReadAndWriteItsStore) {
  TempFolder data;
  Options options;
  options.headless = true;
  options.assets = ALOFT_TEST_DATA;
  options.dataDir = data.path().string();
  options.startScene = "Fixture";
  // Filled in directly, without the option parser. The texts must still become integers on the way
  // into the store, or the typed reads below would not give 7 and 3.
  options.storeSets = {{"_score", "7"}, {"_Level", "3"}};
  {
    Program program(options);
    ASSERT_EQ(program.start(), 0);
    EXPECT_TRUE(program.world().store().persistent());
    EXPECT_EQ(Preferences::of(program.world()).Score(), 7);
    EXPECT_EQ(Preferences::of(program.world()).Level(), 3);
    Preferences::of(program.world()).SetSound(1);
    EXPECT_EQ(program.world().store().readInt("_sound"), 1);
  }
  // The program's scope has ended, so its store is closed and this second one reads what was kept
  // on disk, including the sound written through the preferences.
  Log log;
  auto store = SqliteStore::open(data.path(), log);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->readInt("_sound"), 1);
  EXPECT_EQ(store->readInt("_score"), 7);
}

}  // namespace
}  // namespace aloft::test
