// --check-level on the shipped levels and on copies of them with one fault each: the shipped
// levels are all playable, and every fault is printed at its file, line and column with status 2.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/command_run.h"
#include "support/scene_folder.h"

namespace aloft::test {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

CommandRun checkLevel(const fs::path& assets, const std::string& file) {
  return runCommand(std::string(ALOFT_PROGRAM) + " --assets '" + assets.string() +
                    "' --check-level " + file);
}

// The line and column of the first `marker` of the text, as "LINE:COLUMN".
std::string placeOf(const std::string& text, const std::string& marker) {
  const std::size_t at = text.find(marker);
  if (at == std::string::npos) return "(marker not found)";
  const std::size_t lineStart = text.rfind('\n', at);
  const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
  const std::size_t column = at - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
  return std::to_string(line) + ":" + std::to_string(column);
}

TEST(LevelCheck, TheShippedLevelsAreAllPlayable) {
  const CommandRun run = checkLevel(ALOFT_ASSETS, "");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("the build list: 0 problem(s), 41 level(s) flown"), std::string::npos)
      << run.output;
}

struct Fault {
  const char* name;
  const char* file;    // inside the assets folder
  const char* from;    // the text changed ...
  const char* to;      // ... to this
  const char* marker;  // the report's place is this text's start in the changed file
  const char* what;    // what the report says there
};

const Fault kFaults[] = {
    {"UnknownKey", "prefabs/career/level03.json", R"("name": "Ring 1",)",
     R"("name": "Ring 1", "positon": [1, 2, 3],)", "[1, 2, 3]", R"(unknown key "positon")"},
    {"RingInsideTheTerrain", "prefabs/career/level03.json", "[6, 70, 1912]", "[6, -40, 1912]",
     R"({
            "prefab": "prefabs/career/ring.json",
            "name": "Ring 2")",
     "1st Mode level 3: Ring 2 is inside the terrain: its centre is at height -40"},
    {"LevelTimeBelowTheAutopilots", "scenes/career.json", R"("levelTime": [65, 65, 75,)",
     R"("levelTime": [65, 65, 30,)", "30, 75, 85",
     "1st Mode level 3: the level time 30 s is too short: the autopilot takes"},
};

class LevelCheckFault : public ::testing::TestWithParam<Fault> {};

TEST_P(LevelCheckFault, IsReportedAtItsPlace) {
  const Fault& fault = GetParam();
  SceneFolder assets({});
  fs::copy(ALOFT_ASSETS, assets.path(), fs::copy_options::recursive);
  std::string text = readFile(assets.path() / fault.file);
  const std::size_t at = text.find(fault.from);
  ASSERT_NE(at, std::string::npos) << fault.from;
  text.replace(at, std::string(fault.from).size(), fault.to);
  assets.write(fault.file, text);

  // The level is checked from its own file, and with the scene that lays it out.
  for (const std::string& checked : {std::string(fault.file), std::string("scenes/career.json")}) {
    const CommandRun run = checkLevel(assets.path(), checked);
    EXPECT_EQ(run.status, 2) << checked << "\n" << run.output;
    const std::string expected = (assets.path() / fault.file).string() + ":" +
                                 placeOf(text, fault.marker) + ": " + fault.what;
    EXPECT_NE(run.output.find(expected), std::string::npos)
        << checked << ": expected\n  " << expected << "\nin\n"
        << run.output;
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, LevelCheckFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelCheck, AFileThatIsNotJsonOrNotThereIsNamed) {
  SceneFolder assets({{"scenes.json", R"({"format": 1, "scenes": []})"},
                      {"prefabs/cut.json", "{\n  \"format\": 1,\n  \"root\": {\"name\": \"A\"\n"}});
  const CommandRun cut = checkLevel(assets.path(), "prefabs/cut.json");
  EXPECT_EQ(cut.status, 2) << cut.output;
  EXPECT_NE(cut.output.find((assets.path() / "prefabs/cut.json").string() + ":4:1: invalid JSON"),
            std::string::npos)
      << cut.output;

  const CommandRun missing = checkLevel(assets.path(), "prefabs/none.json");
  EXPECT_EQ(missing.status, 2) << missing.output;
  EXPECT_NE(missing.output.find("prefabs/none.json:1:1: no such file in the assets folder"),
            std::string::npos)
      << missing.output;
}

}  // namespace
}  // namespace aloft::test
