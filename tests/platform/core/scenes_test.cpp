// Scene loads by name and index, reloads, the surviving object, held asynchronous loads.

#include <gtest/gtest.h>

#include "platform/core/scene_manager.h"
#include "support/recorder.h"
#include "support/scene_folder.h"

namespace aloft::test {
namespace {

// Loads scenes from files in a temporary folder and checks when the switch happens, what survives
// it and what a failed load leaves in place. The fixture starts each test in Menu; a test then
// requests a scene and runs a frame, since requests take effect only at its end. Keeper models an
// object that outlives loads: the first one claims the static instance and is kept, and one
// created later sees the claim and destroys itself. The Recorder in each scene logs its lifecycle
// calls to the shared list that calls() returns.
class Keeper : public Behaviour {
 public:
  static Instance<Keeper> instance;
  void created() override {
    if (instance && instance.get() != this) {
      object().destroy();  // a second keeper stands down
      return;
    }
    instance.set(this);
    world().keepAcrossLoads(object());
  }
  void destroyed() override { instance.clear(this); }
};
Instance<Keeper> Keeper::instance;

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list of calls is shared between tests, so entries of an earlier one must go.
    calls().clear();
    registerTestTypes(world.types());
    // Both scene files name Keeper as a component type, so it must be known before Menu loads.
    world.types().add<Keeper>("Keeper");
    world.log().capture(true);
    world.scenes().setAssets(folder.path());
    ASSERT_EQ(world.scenes().readBuildList(), "");
    ASSERT_EQ(world.scenes().loadNow("Menu"), "");
  }
  // Declared before the world, so the files exist for as long as the world does: members are
  // destroyed in reverse order.
  SceneFolder folder{{
      {"scenes.json", R"({"format": 1, "scenes": [
          {"name": "Menu", "index": 0, "file": "menu.json"},
          {"name": "Level", "index": 1, "file": "level.json"}]})"},
      {"menu.json", R"({"format": 1, "objects": [
          {"name": "Ads", "components": [{"type": "Keeper"}]},
          {"name": "Manager", "components": [{"type": "Recorder", "label": "menu", "recordPerFrame": false}]}]})"},
      {"level.json", R"({"format": 1, "objects": [
          {"name": "Ads", "components": [{"type": "Keeper"}]},
          {"name": "Manager", "components": [{"type": "Recorder", "label": "level", "recordPerFrame": false}]}]})"},
  }};
  World world;
};

TEST_F(Scenes, LoadTakesEffectAtTheEndOfTheFrameAndKeepsTheSurvivor) {
  Keeper* keeper = Keeper::instance.get();
  ASSERT_NE(keeper, nullptr);
  Recorder* menuManager = Recorder::instance.get();
  world.scenes().load("Level");
  EXPECT_EQ(world.scenes().currentName(), "Menu");
  EXPECT_EQ(Recorder::instance.get(), menuManager) << "nothing changes before the frame ends";

  calls().clear();
  // Menu was loaded without running a frame, so its initialise comes in this one, ahead of the
  // switch. Level is built at the frame's end and has no initialise yet.
  world.runFrame(1.0 / 60.0);
  EXPECT_EQ(world.scenes().currentName(), "Level");
  EXPECT_EQ(world.scenes().currentIndex(), 1);
  EXPECT_EQ(calls(),
            (std::vector<std::string>{"menu:initialise", "menu:deactivated", "menu:destroyed",
                                      "level:created", "level:activated"}));
  EXPECT_EQ(Keeper::instance.get(), keeper) << "the survivor is the same object";
  int keepers = 0;
  for (const auto& root : world.roots())
    keepers += root->name() == "Ads" && !root->destroyQueued();
  // The duplicate is only queued for destruction at first; another frame lets it leave the roots.
  world.runFrame(1.0 / 60.0);
  keepers = 0;
  for (const auto& root : world.roots())
    keepers += root->name() == "Ads";
  EXPECT_EQ(keepers, 1) << "the new scene's second keeper destroyed itself";
}

TEST_F(Scenes, ReloadByIndexRebuildsTheCurrentScene) {
  world.scenes().load(1);
  world.runFrame(1.0 / 60.0);
  // A Ref can be tested after its target is destroyed, where a plain pointer would dangle.
  Ref<Recorder> first = Recorder::instance.get();
  world.scenes().reload();
  world.runFrame(1.0 / 60.0);
  EXPECT_FALSE(first) << "the old scene's objects are gone";
  ASSERT_TRUE(Recorder::instance);
  EXPECT_EQ(Recorder::instance->label, "level");
  // Menu in SetUp, Level by index, then the reload.
  EXPECT_EQ(world.scenes().loadsCompleted(), 3u);
}

// A loading screen asks for its scene every frame until it comes: a broken file is logged once,
// not every frame, and stays on show until a save mends it and the scene loads.
TEST_F(Scenes, ABrokenSceneIsLoggedOnceAndShownUntilItIsMended) {
  const std::string good = R"({"format": 1, "objects": [{"name": "Manager"}]})";
  // The comma before the closing brace makes this invalid JSON.
  folder.write("level.json", R"({"format": 1, "objects": [{"name": "Manager",]})");
  for (int frame = 0; frame < 30; ++frame) {
    world.scenes().load("Level");
    world.runFrame(1.0 / 60.0);
  }
  EXPECT_EQ(world.scenes().currentName(), "Menu");
  std::size_t logged = 0;
  for (const std::string& line : world.log().captured())
    logged += line == "Scene \"Level\" could not be loaded; staying in \"Menu\"";
  EXPECT_EQ(logged, 1u);
  const std::string& failure = world.scenes().loadFailure();
  // rfind from position 0 tests for a prefix, which leaves the column and the parser's wording
  // open.
  EXPECT_EQ(failure.rfind("Scene \"Level\" could not be loaded: level.json:1:", 0), 0u) << failure;

  folder.write("level.json", good);
  // setAssets is not called again, so the load itself must pick up the changed file.
  world.scenes().load("Level");
  world.runFrame(1.0 / 60.0);
  EXPECT_EQ(world.scenes().currentName(), "Level");
  EXPECT_EQ(world.scenes().loadFailure(), "");
}

TEST_F(Scenes, UnknownSceneIsLoggedAndTheCurrentOneStays) {
  world.scenes().load("Nowhere");
  // Two bad requests in one frame must each leave a message.
  world.scenes().load(7);
  world.runFrame(1.0 / 60.0);
  EXPECT_EQ(world.scenes().currentName(), "Menu");
  EXPECT_TRUE(
      world.log().contains("Scene \"Nowhere\" is not in the build list; staying in \"Menu\""));
  EXPECT_TRUE(world.log().contains(
      "Scene with build index 7 is not in the build list; staying in \"Menu\""));
}

TEST_F(Scenes, AsyncLoadWaitsAtNinetyPercentUntilActivationIsAllowed) {
  auto load = world.scenes().loadAsync("Level");
  // Set before the first frame, or the load could activate before it is held.
  load->allowActivation = false;
  for (int i = 0; i < 10; ++i)
    world.runFrame(1.0 / 60.0);
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(world.scenes().currentName(), "Menu");
  load->allowActivation = true;
  // Once allowed, the held load needs just one frame to finish.
  world.runFrame(1.0 / 60.0);
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(world.scenes().currentName(), "Level");
}

TEST_F(Scenes, FaultyFileAtRunTimeKeepsTheCurrentScene) {
  folder.write("level.json",
               R"({"format": 1, "objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
  world.scenes().setAssets(folder.path());  // drop cached files
  ASSERT_EQ(world.scenes().readBuildList(), "");
  world.scenes().load("Level");
  world.runFrame(1.0 / 60.0);
  EXPECT_EQ(world.scenes().currentName(), "Menu");
  EXPECT_TRUE(world.log().contains(
      "level.json:/objects/0/components/0/type: unknown component type \"Nope\""));
  // The faulty file has no Manager, so this one must be Menu's.
  EXPECT_NE(world.findPath("/Manager"), nullptr);
}

}  // namespace
}  // namespace aloft::test
