// Every scene of the game's build list loads with the loader's checks: a typo in any shipped scene
// or prefab fails here with the loader's own message.

#include <gtest/gtest.h>

#include "game/game_types.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"

namespace aloft::test {
namespace {

TEST(ShippedScenes, EverySceneOfTheBuildListLoads) {
  World names;
  names.scenes().setAssets(ALOFT_ASSETS);
  ASSERT_EQ(names.scenes().readBuildList(), "");
  ASSERT_FALSE(names.scenes().buildList().empty());
  for (const SceneEntry& entry : names.scenes().buildList()) {
    World world;
    registerAllTypes(world.types());
    world.scenes().setAssets(ALOFT_ASSETS);
    ASSERT_EQ(world.scenes().readBuildList(), "");
    EXPECT_EQ(world.scenes().loadNow(entry.name), "") << entry.name;
  }
}

}  // namespace
}  // namespace aloft::test
