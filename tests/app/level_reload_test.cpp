// A level edited while it is flown, on a copy of the shipped assets, with the autopilot at the
// controls: the edit is picked up within a second of the game's clock, rebuilt around the
// aircraft when only the level changed, refused with its place while the file has a fault, and
// restarted when the aircraft's place is gone or the scene around the level changed.

#include "app/level_reload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/program.h"
#include "flight/aeroplane_controller.h"
#include "game/flown_level.h"
#include "game/level_end.h"
#include "missions/timer.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/scene_manager.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/store.h"
#include "platform/ui/status_line.h"
#include "support/scene_folder.h"

namespace aloft {
namespace {

namespace fs = std::filesystem;

// Path inside the assets folder. The edits below go to this file, and the notices are expected to
// name it in the same form.
constexpr const char* kLevelFile = "prefabs/career/level01.json";
constexpr const char* kLevel = "/Levels/Level 1";
constexpr int kFramesInASecond = 60;

// Read in binary so the text keeps the bytes of the file, and a place worked out from it fits what
// is written back.
std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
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

// The child of `node` named `name` ("children" of a scene or prefab object).
Json& childNamed(Json& node, const std::string& name) {
  // The first match wins, and a child without a name compares as empty. When nothing matches, the
  // test is marked failed and the node itself is returned, so the caller still holds a valid
  // reference.
  for (Json& child : node["children"])
    if (child.value("name", "") == name) return child;
  ADD_FAILURE() << "no child " << name;
  return node;
}

// Career level 1 flown by the autopilot in a "window" that reloads edited levels.
class LevelReloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests overwrite level files, so each one works on its own copy of the shipped assets.
    fs::copy(ALOFT_ASSETS, assets.path(), fs::copy_options::recursive);
    start("1st Mode", {{"currentlvlindex", "0"}});
  }
  // Replaces the running program, so a test can call it again after SetUp to fly another scene or
  // to record. It returns void because the ASSERT macros need that.
  void start(const std::string& scene, std::vector<std::pair<std::string, std::string>> store,
             std::vector<std::string> clicks = {}, const std::string& record = "") {
    Options o;
    o.headless = true;
    o.liveReload = true;
    o.assets = assets.path().string();
    o.dataDir = data.path().string();
    o.logLevel = "warning";
    o.startScene = scene;
    o.storeSets = std::move(store);
    o.clicks = std::move(clicks);
    o.record = record;
    o.autopilot = true;
    program.reset();  // one program at a time holds the progress
    program = std::make_unique<Program>(o);
    ASSERT_EQ(program->start(), 0);
  }

  // Asked of the program each time rather than stored, since start() replaces the program and its
  // world with it.
  World& world() { return program->world(); }
  // Null while there is no aircraft, so tests step until it is set before they use it.
  AeroplaneController* plane() { return FlownLevel().aircraft(world()); }
  // level("/Route/Ring 3") looks up "/Levels/Level 1/Route/Ring 3". Null means the object is gone,
  // which is how the tests see that a ring was taken. The path fits career level 1 only.
  SceneObject* level(const std::string& below = "") {
    return world().findPath(std::string(kLevel) + below);
  }
  const std::string& statusLine() { return world().service<StatusLine>().text; }
  // Counts the mesh colliders under the level, to compare before and after a rebuild. The level
  // must exist, as its pointer is used unchecked.
  std::size_t solidParts() {
    std::vector<MeshCollider*> found;
    level()->componentsInChildren<MeshCollider>(found, true);
    return found.size();
  }

  // Steps until `done` holds; false when it does not within `frames`.
  bool stepUntil(const std::function<bool()>& done, int frames) {
    // Steps before it asks, so at least one frame passes even if the condition already holds.
    for (int frame = 0; frame < frames; ++frame) {
      program->step();
      if (done()) return true;
    }
    return false;
  }
  void flyUntilAirborne() {
    ASSERT_TRUE(stepUntil([&] { return plane() && plane()->transform().position().y > 30.0f; },
                          kFramesInASecond * 60));
  }
  // Steps until the status line says something, at most a second of the game's clock; returns
  // the frames it took (more than a second when it never did).
  int framesUntilNotice() {
    // Call it with an empty status line: text left from before would count as a notice after one
    // frame. A timeout returns 61, which fails the callers' check against 60.
    for (int frame = 1; frame <= kFramesInASecond; ++frame) {
      program->step();
      if (!statusLine().empty()) return frame;
    }
    return kFramesInASecond + 1;
  }

  // The file is parsed and written out again with an indent of 2, so its text changes even when
  // the edit does nothing. Tests that expect a fault at an exact line and column replace text in
  // the file instead.
  void editJson(const std::string& file, const std::function<void(Json&)>& edit) {
    Json json = Json::parse(readFile(assets.path() / file));
    edit(json);
    assets.write(file, json.dump(2));
  }
  // Index 1 of the position is the height; the ring's other coordinates stay as they are.
  void moveRing(const std::string& file, const std::string& ring, float y) {
    editJson(file, [&](Json& prefab) {
      childNamed(childNamed(prefab["root"], "Route"), ring)["position"][1] = y;
    });
  }

  // Both folders are declared before the program, so they are destroyed after it and outlive its
  // use of them.
  test::SceneFolder assets{std::map<std::string, std::string>{}};
  test::SceneFolder data{std::map<std::string, std::string>{}};
  std::unique_ptr<Program> program;
};

TEST_F(LevelReloadTest, AMovedRingIsRebuiltInPlaceAroundTheFlyingAircraft) {
  // Past the first ring, which the run has used up.
  ASSERT_TRUE(stepUntil([&] { return plane() && !level("/Route/Ring 1"); }, kFramesInASecond * 90));
  AeroplaneController* flying = plane();
  // Taken before the edit, so that later checks can tell a rebuild from a restart: a restart would
  // raise the load count and set the clock back.
  const StoreEntries progress = world().store().entries();
  const std::uint64_t loads = world().scenes().loadsCompleted();
  const float clock = live<Timer>(world())->timeSpent;
  const std::size_t solids = solidParts();

  moveRing(kLevelFile, "Ring 3", 130.0f);
  glm::vec3 position{0.0f}, velocity{0.0f};
  int frames = 0;
  const std::uint64_t rebuilds = world().replacements();
  // Position and velocity are read before each step, so when the loop ends they belong to the
  // frame just before the rebuild. The loop may reach 61 frames, which the assertion after it
  // reports as too late.
  while (world().replacements() == rebuilds && frames <= kFramesInASecond) {
    position = flying->transform().position();
    velocity = flying->object().componentInParent<Rigidbody>()->velocity();
    program->step();
    ++frames;
  }
  ASSERT_LE(frames, kFramesInASecond) << "not reloaded within a second";
  EXPECT_EQ(statusLine(), "Level reloaded: prefabs/career/level01.json");
  EXPECT_EQ(world().scenes().loadsCompleted(), loads) << "rebuilt in place, not restarted";

  // The aircraft flies on from where it was, one frame further; the clock and progress go on.
  ASSERT_EQ(plane(), flying);
  // At 60 frames a second one frame covers velocity / 60, so the limit is twice that plus half a
  // unit. At 60 units a second the aircraft moves 1 unit and may move up to 2.5; a jump back to
  // the start would go far over.
  EXPECT_LT(glm::length(flying->transform().position() - position),
            glm::length(velocity) / 30.0f + 0.5f);
  EXPECT_LT(glm::length(flying->object().componentInParent<Rigidbody>()->velocity() - velocity),
            2.0f);
  EXPECT_GT(live<Timer>(world())->timeSpent, clock);
  // The reload came within 60 frames, one second of the clock, and the extra tenth is slack.
  EXPECT_LT(live<Timer>(world())->timeSpent, clock + 1.1f);
  EXPECT_EQ(world().store().entries(), progress) << "a reload writes no progress";
  // The edited file still lists Ring 1, so the rebuild has to leave out what this run has already
  // taken.
  EXPECT_FALSE(level("/Route/Ring 1")) << "a collected ring stays collected";
  EXPECT_EQ(solidParts(), solids) << "the level's scenery is as solid as it was";
  ASSERT_TRUE(level("/Route/Ring 3"));
  EXPECT_FLOAT_EQ(level("/Route/Ring 3")->transform().position().y, 130.0f);
  EXPECT_FALSE(fs::exists(data.path() / "runs/flying.replay")) << "the run is not kept";

  // The autopilot follows the new layout: it takes the moved ring on its way to the win.
  ASSERT_TRUE(
      stepUntil([&] { return levelEnd(world()) == LevelEnd::Won; }, kFramesInASecond * 120));
  // The ring is gone at the win, so it was taken at its new height of 130.
  EXPECT_FALSE(level("/Route/Ring 3"));
  EXPECT_FALSE(program->keptRuns()->file("1st Mode", 0, KeptRun::Last));
}

TEST_F(LevelReloadTest, AFaultKeepsTheLevelAndIsShownAtItsPlaceUntilItIsMended) {
  flyUntilAirborne();
  const std::string original = readFile(assets.path() / kLevelFile);
  const std::string from = R"("name": "Ring 3",)";
  // The misspelt key is put into the raw text, so the rest of the file keeps its layout. The
  // expected place is that of the key's value, "[1, 2, 3]", worked out in the broken text.
  std::string broken = original;
  broken.replace(broken.find(from), from.size(), R"("name": "Ring 3", "positon": [1, 2, 3],)");
  assets.write(kLevelFile, broken);
  const std::uint64_t rebuilds = world().replacements();
  const std::uint64_t loads = world().scenes().loadsCompleted();

  ASSERT_LE(framesUntilNotice(), kFramesInASecond);
  const std::string fault =
      "prefabs/career/level01.json:" + placeOf(broken, "[1, 2, 3]") + ": unknown key \"positon\"";
  // The wait that follows runs two seconds past kNoticeSeconds, so a notice that merely timed out
  // would leave the line empty and fail the test.
  EXPECT_EQ(statusLine(), "Not reloaded: " + fault);
  // Shown for as long as the file is faulty; the level flies on as it was.
  ASSERT_FALSE(stepUntil([&] { return statusLine().empty(); },
                         static_cast<int>(LevelReload::kNoticeSeconds + 2) * kFramesInASecond));
  EXPECT_EQ(world().replacements(), rebuilds);
  EXPECT_EQ(world().scenes().loadsCompleted(), loads);
  EXPECT_FLOAT_EQ(level("/Route/Ring 3")->transform().position().y, 76.0f);

  // Starts from the original text, which removes the fault, and also lifts Ring 3 from 76 to 96.
  // The height has to differ: a file equal to the level already loaded would cause no rebuild to
  // wait for.
  std::string mended = original;
  const std::string at = "[137, 76, 2907]";
  mended.replace(mended.find(at), at.size(), "[137, 96, 2907]");
  assets.write(kLevelFile, mended);
  ASSERT_TRUE(stepUntil([&] { return world().replacements() != rebuilds; }, kFramesInASecond));
  EXPECT_EQ(statusLine(), "Level reloaded: prefabs/career/level01.json");
  EXPECT_FLOAT_EQ(level("/Route/Ring 3")->transform().position().y, 96.0f);
}

TEST_F(LevelReloadTest, APrefabNamedBeforeItIsWrittenIsWaitedFor) {
  flyUntilAirborne();
  // The level now names a prefab that does not exist yet, so the reload is refused and the level
  // keeps flying without it.
  editJson(kLevelFile, [](Json& prefab) {
    prefab["root"]["children"].push_back({{"prefab", "prefabs/career/beacon.json"}});
  });
  ASSERT_LE(framesUntilNotice(), kFramesInASecond);
  EXPECT_NE(statusLine().find("Not reloaded: prefabs/career/level01.json:"), std::string::npos)
      << statusLine();
  EXPECT_NE(statusLine().find("beacon.json"), std::string::npos) << statusLine();
  EXPECT_FALSE(level("/Beacon"));

  // Only the new prefab is written here; the level file is not touched again. The notice still
  // lists both, because the earlier edit of the level was waiting to be taken up.
  assets.write("prefabs/career/beacon.json", R"({"format": 1, "root": {"name": "Beacon"}})");
  ASSERT_TRUE(stepUntil([&] { return level("/Beacon") != nullptr; }, kFramesInASecond));
  EXPECT_EQ(statusLine(),
            "Level reloaded: prefabs/career/beacon.json, prefabs/career/level01.json");
}

TEST_F(LevelReloadTest, SolidGroundWhereTheAircraftFliesRestartsTheLevel) {
  flyUntilAirborne();
  const glm::vec3 at = plane()->transform().position();
  const StoreEntries progress = world().store().entries();
  const std::uint64_t loads = world().scenes().loadsCompleted();
  // A block 200 units across under SolidScenery, the aircraft in the middle of it.
  editJson(kLevelFile, [&](Json& prefab) {
    prefab["root"]["children"].push_back(Json::parse(R"({
        "name": "Hill", "components": [{"type": "SolidScenery"}],
        "children": [{"name": "Rock", "scale": [200, 80, 200],
                      "components": [{"type": "MeshRenderer", "mesh": "building"}]}]})"));
    // The rock is placed at the aircraft's x and z and 40 lower, half its height scale of 80. The
    // aircraft flies on until the edit is noticed, and the width of 200 leaves room for that.
    prefab["root"]["children"].back()["children"][0]["position"] = {at.x, at.y - 40.0f, at.z};
  });

  ASSERT_LE(framesUntilNotice(), kFramesInASecond);
  EXPECT_EQ(statusLine(), "Level reloaded and restarted: the aircraft's place is solid now");
  // Exactly one more load: the restart loads the scene again, and does so once.
  EXPECT_EQ(world().scenes().loadsCompleted(), loads + 1);
  EXPECT_EQ(world().store().entries(), progress) << "a reload writes no progress";
  ASSERT_TRUE(level("/Hill/Rock"));
  // Back at the level's start, on the runway.
  ASSERT_TRUE(stepUntil([&] { return plane() != nullptr; }, kFramesInASecond * 10));
  EXPECT_LT(plane()->transform().position().y, 10.0f);
  // The start lies more than 100 units back along z from where the aircraft was, so this fails if
  // it was merely set down near the block.
  EXPECT_LT(plane()->transform().position().z, at.z - 100.0f);
}

TEST_F(LevelReloadTest, ARecordingEndsAtTheReloadAndPlaysBackTheSameUpToThere) {
  const fs::path recording = data.path() / "flight.replay";
  // Starts over with a recording file, since the program from SetUp was started without one.
  start("1st Mode", {{"currentlvlindex", "0"}}, {}, recording.string());
  flyUntilAirborne();
  moveRing(kLevelFile, "Ring 3", 96.0f);
  ASSERT_LE(framesUntilNotice(), kFramesInASecond);
  const auto size = fs::file_size(recording);
  // The condition never holds, so this simply flies on for 60 frames. A recorder still running
  // would have made the file larger by then.
  stepUntil([] { return false; }, kFramesInASecond);
  EXPECT_EQ(fs::file_size(recording), size) << "nothing is recorded after the reload";

  Options o;
  o.headless = true;
  o.assets = assets.path().string();
  // A data folder of its own keeps the playback apart from the progress and runs of the recorded
  // flight.
  o.dataDir = (data.path() / "replay").string();
  o.logLevel = "warning";
  o.replay = recording.string();
  Program replayed(o);
  ASSERT_EQ(replayed.start(), 0);
  EXPECT_EQ(replayed.run(), 0) << replayed.replayDifference();
}

// Each mode's level rebuilt in place mid-flight is still flown to its win by the autopilot.
struct ModeLevel {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  const char* scene;
  // Progress entries set before the scene starts; they choose which level is flown.
  std::vector<std::pair<std::string, std::string>> store;
  std::vector<std::string> clicks;  // from the scene to the level
  const char* file;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LevelReloadMode : public LevelReloadTest, public ::testing::WithParamInterface<ModeLevel> {};

TEST_P(LevelReloadMode, IsRebuiltInPlaceAndStillWon) {
  const ModeLevel& mode = GetParam();
  start(mode.scene, mode.store, mode.clicks);
  flyUntilAirborne();
  AeroplaneController* flying = plane();
  const std::uint64_t rebuilds = world().replacements();
  const std::uint64_t loads = world().scenes().loadsCompleted();
  // A comment on the root changes the level's data but not its layout, so the level is rebuilt and
  // the autopilot faces the same course. Spacing alone would not count as a change.
  editJson(mode.file, [](Json& prefab) { prefab["root"]["comment"] = "Edited while flown"; });

  ASSERT_LE(framesUntilNotice(), kFramesInASecond);
  EXPECT_EQ(statusLine(), std::string("Level reloaded: ") + mode.file);
  EXPECT_EQ(world().replacements(), rebuilds + 1);
  EXPECT_EQ(world().scenes().loadsCompleted(), loads);
  EXPECT_EQ(plane(), flying);
  // Waits for any end rather than for the win, so a lost level stops the wait at once and is
  // reported by the check below.
  ASSERT_TRUE(
      stepUntil([&] { return levelEnd(world()) != LevelEnd::Playing; }, kFramesInASecond * 180));
  EXPECT_EQ(levelEnd(world()), LevelEnd::Won);
}

// The first three modes open their level straight from the scene. Flight school starts on its grid
// of lessons and needs a click on lesson 1 to get there.
INSTANTIATE_TEST_SUITE_P(
    Modes, LevelReloadMode,
    ::testing::Values(
        ModeLevel{
            "Career", "1st Mode", {{"currentlvlindex", "0"}}, {}, "prefabs/career/level01.json"},
        ModeLevel{"Survival",
                  "2ndMode",
                  {{"currentlvlindex2", "0"}},
                  {},
                  "prefabs/survival/level01.json"},
        ModeLevel{
            "Rescue", "3rdMode", {{"currentlvlindex3", "0"}}, {}, "prefabs/rescue/level01.json"},
        ModeLevel{"FlightSchool",
                  "FlightSchoolGrid",
                  {{"Unlocked", "0"}},
                  {"/Canvas/Lessons/1"},
                  "prefabs/school/lesson01.json"}),
    [](const auto& info) { return std::string(info.param.name); });

// What an edit of each kind does to the level being flown.
struct Edit {
  const char* name;
  const char* file;
  std::function<void(Json&)> change;
  // Kept means one rebuild in place, Restarted one more scene load, and Unchanged neither of the
  // two.
  LevelReload::Outcome outcome;
  const char* line;
};

class LevelReloadEdit : public LevelReloadTest, public ::testing::WithParamInterface<Edit> {};

TEST_P(LevelReloadEdit, DoesWhatItsKindCallsFor) {
  const Edit& edit = GetParam();
  // Waits only until the aircraft exists, not until it is airborne, as these cases look at how the
  // edit is handled and not at the flight.
  ASSERT_TRUE(stepUntil([&] { return plane() != nullptr; }, kFramesInASecond * 30));
  AeroplaneController* flying = plane();
  const std::uint64_t rebuilds = world().replacements();
  const std::uint64_t loads = world().scenes().loadsCompleted();

  editJson(edit.file, edit.change);
  ASSERT_LE(framesUntilNotice(), kFramesInASecond);
  EXPECT_EQ(statusLine(), edit.line);
  using Outcome = LevelReload::Outcome;
  // A restart counts as a scene load and not as a replacement, so at most one of the two counters
  // moves, and by one.
  EXPECT_EQ(world().replacements() - rebuilds, edit.outcome == Outcome::Kept ? 1u : 0u);
  EXPECT_EQ(world().scenes().loadsCompleted() - loads,
            edit.outcome == Outcome::Restarted ? 1u : 0u);
  // After a restart the old pointer no longer stands for the aircraft being flown, so it is
  // compared only when the scene stayed loaded.
  if (edit.outcome != Outcome::Restarted) {
    EXPECT_EQ(plane(), flying);
  }
}

// The outcome depends on what the edit touches: data the flown level is built from is rebuilt in
// place, another level's file or mere spacing changes nothing, and the scene outside the level
// forces a restart.
const Edit kEdits[] = {
    {"ARingOfTheLevel", kLevelFile,
     [](Json& prefab) {
       childNamed(childNamed(prefab["root"], "Route"), "Ring 2")["position"][1] = 90;
     },
     LevelReload::Outcome::Kept, "Level reloaded: prefabs/career/level01.json"},
    {"ThePrefabOnlyLevelsUse", "prefabs/career/ring.json",
     [](Json& prefab) { prefab["root"]["components"][0]["radius"] = 25; },
     LevelReload::Outcome::Kept, "Level reloaded: prefabs/career/ring.json"},
    {"AnotherLevel", "prefabs/career/level02.json",
     [](Json& prefab) {
       // A real change, but to a level that is not being flown. The file is read again and
       // noticed, yet nothing is rebuilt.
       childNamed(childNamed(prefab["root"], "Route"), "Ring 1")["position"][1] = 90;
     },
     LevelReload::Outcome::Unchanged, "Level files read again: nothing of this level changed"},
    {"OnlyTheLayoutOfTheText", kLevelFile, [](Json&) {}, LevelReload::Outcome::Unchanged,
     "Level files read again: nothing of this level changed"},
    {"TheWorldAroundTheLevels", "scenes/career.json",
     [](Json& scene) {
       // The tower belongs to the airfield in the scene's own file, outside the level's prefab, so
       // rebuilding the level alone could not apply this edit.
       for (Json& object : scene["objects"])
         if (object.value("name", "") == "Airfield")
           childNamed(object, "Tower")["position"][0] = -90;
     },
     LevelReload::Outcome::Restarted,
     "Level reloaded and restarted: the scene around the level changed"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, LevelReloadEdit, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace aloft
