// A part of the live scene rebuilt in place: the old part goes with its hooks, the new one takes
// its place and goes live, and handles from outside follow the objects at the same places.

#include <gtest/gtest.h>

#include "platform/core/scene_manager.h"
#include "support/recorder.h"
#include "support/scene_folder.h"

namespace aloft::test {
namespace {

// A layout of "Level"; in the live scene "Outside" holds handles into it.
std::string scene(const std::string& level, bool handles = false) {
  const std::string probe = R"("components": [{"type": "Probe",
      "target": "/Level/Ring", "recorder": "/Level/Ring#Recorder",
      "panels": ["/Level/Gone", "/Level/Twin", "/Level/Ring/Inner"]}])";
  return R"({"format": 1, "objects": [{"name": "First"}, {"name": "Level", "children": )" + level +
         R"(}, {"name": "Outside")" + (handles ? ", " + probe : "") + "}]}";
}

class ReplaceInPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    calls().clear();
    registerTestTypes(world.types());
    world.scenes().setAssets(folder.path());
    ASSERT_EQ(world.scenes().setBuildList({{"S", 0, "old.json"}}), "");
    ASSERT_EQ(world.scenes().loadNow("S"), "");
    calls().clear();
  }
  // Reads `file` as the loader does and puts its "Level" in place of the live one.
  SceneObject& replaceLevel(const std::string& file) {
    SceneReader reader(world, folder.path());
    StagedScene staged = reader.readScene(file);
    EXPECT_EQ(staged.error, "");
    SceneObject* level = nullptr;
    for (const auto& root : staged.roots)
      if (root->name() == "Level") level = root.get();
    return world.replaceNow(*world.findPath("/Level"), World::takeStaged(staged.roots, *level));
  }
  Probe& outside() { return *world.findPath("/Outside")->component<Probe>(); }

  SceneFolder folder{{
      {"old.json", scene(R"([
          {"name": "Ring", "position": [0, 10, 0],
           "components": [{"type": "Recorder", "label": "old ring", "recordPerFrame": false}],
           "children": [{"name": "Inner"}]},
          {"name": "Gone"},
          {"name": "Twin", "position": [1, 0, 0]},
          {"name": "Twin", "position": [2, 0, 0]}])",
                         true)},
      {"new.json", scene(R"([
          {"name": "Twin", "position": [3, 0, 0]},
          {"name": "Ring", "position": [0, 50, 0],
           "components": [{"type": "Recorder", "label": "new ring", "recordPerFrame": false}]},
          {"name": "Twin", "position": [4, 0, 0]},
          {"name": "Added"}])")},
  }};
  World world;
};

TEST_F(ReplaceInPlace, HandlesFollowTheObjectsAtTheSamePlaces) {
  SceneObject& level = replaceLevel("new.json");
  // The old part's hooks ran before the new part's.
  EXPECT_EQ(calls(), (std::vector<std::string>{"old ring:deactivated", "old ring:destroyed",
                                               "new ring:created", "new ring:activated"}));
  // Between the same siblings, and live.
  ASSERT_EQ(world.roots().size(), 3u);
  EXPECT_EQ(world.roots()[1].get(), &level);
  EXPECT_TRUE(level.findChild("Added")->activeInHierarchy());

  Probe& probe = outside();
  ASSERT_TRUE(probe.target);
  EXPECT_FLOAT_EQ(probe.target->transform().position().y, 50.0f);
  ASSERT_TRUE(probe.recorder);
  EXPECT_EQ(probe.recorder->label, "new ring");
  EXPECT_FALSE(probe.panels[0]) << "the new layout has no Gone";
  ASSERT_TRUE(probe.panels[1]) << "the first Twin is the first of that name in the new layout";
  EXPECT_FLOAT_EQ(probe.panels[1]->transform().position().x, 3.0f);
  EXPECT_FALSE(probe.panels[2]) << "the new Ring has no Inner";
}

TEST_F(ReplaceInPlace, HandedOverHandlesGoWithTheirNewTargetAndFollowTheNextRebuild) {
  replaceLevel("new.json");
  folder.write("newer.json", scene(R"([{"name": "Ring", "position": [0, 90, 0]}])"));
  replaceLevel("newer.json");
  Probe& probe = outside();
  ASSERT_TRUE(probe.target);
  EXPECT_FLOAT_EQ(probe.target->transform().position().y, 90.0f);
  EXPECT_FALSE(probe.recorder) << "the newest Ring has no Recorder";

  Ref<SceneObject> fresh = probe.target->ref();
  probe.target->destroy();
  world.runFrame(1.0 / 60.0);
  EXPECT_FALSE(probe.target);
  EXPECT_FALSE(fresh);
  // The released slots are used again; the old handles stay null.
  for (int i = 0; i < 8; ++i)
    world.createObject("Filler " + std::to_string(i));
  EXPECT_FALSE(probe.target);
}

TEST(SceneReaderCache, AFileChangedOnDiskIsReadAgain) {
  SceneFolder folder({{"s.json", R"({"format": 1, "objects": [{"prefab": "p.json"}]})"},
                      {"p.json", R"({"format": 1, "root": {"name": "Before"}})"}});
  World world;
  SceneReader reader(world, folder.path());
  StagedScene first = reader.readScene("s.json");
  ASSERT_EQ(first.error, "");
  EXPECT_EQ(first.roots[0]->name(), "Before");
  EXPECT_EQ(first.files.size(), 2u) << "the scene file and its prefab";

  folder.write("p.json", R"({"format": 1, "root": {"name": "After, longer"}})");
  StagedScene second = reader.readScene("s.json");
  ASSERT_EQ(second.error, "");
  EXPECT_EQ(second.roots[0]->name(), "After, longer");
  EXPECT_NE(first.files.at("p.json").stamp, second.files.at("p.json").stamp);
  EXPECT_EQ(first.files.at("s.json").json, second.files.at("s.json").json)
      << "an unchanged file comes from the cache";
}

}  // namespace
}  // namespace aloft::test
