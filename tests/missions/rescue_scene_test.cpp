// The Rescue scene file: every per-level list holds an entry for each level, or the scene is
// refused with an error that names the file and the list.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/game_types.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"

namespace aloft {
namespace {

namespace fs = std::filesystem;

// Runs ten cases, five lists each made one entry short and one entry long, against a temporary
// copy of the assets. For each case the scene file in the copy is rewritten with a single list
// changed, and a new World loads it by its mode name. The error text returned by loadNow must hold
// the file, the quoted list and the quoted "levels".
TEST(RescueSceneFile, APerLevelListShorterOrLongerThanTheLevelsIsRefusedNamingTheFileAndList) {
  const fs::path copy = fs::temp_directory_path() / "aloft-rescue-scene-lists";
  fs::remove_all(copy);
  fs::copy(ALOFT_ASSETS, copy, fs::copy_options::recursive);
  nlohmann::json scene;
  std::ifstream(copy / "scenes/rescue.json") >> scene;
  for (const bool longer : {false, true})
    for (const char* list : {"promo", "cutScene", "sp", "levelTime", "objectives"}) {
      SCOPED_TRACE(std::string(list) + (longer ? " longer" : " shorter"));
      // Starts again from the JSON read before the loops, so the change made for one list does not
      // carry over into the next.
      nlohmann::json changed = scene;
      for (auto& object : changed["objects"]) {
        if (object["name"] != "GameManager") continue;
        auto& entries = object["components"][0][list];
        if (longer)
          entries.push_back(entries.back());
        else
          entries.erase(0);
      }
      // The temporary stream closes at the end of this statement, so the file is complete on disk
      // before the scene loads.
      std::ofstream(copy / "scenes/rescue.json") << changed.dump();
      World world;
      registerAllTypes(world.types());
      world.log().capture(true);
      world.scenes().setAssets(copy);
      ASSERT_EQ(world.scenes().readBuildList(), "");
      const std::string error = world.scenes().loadNow("3rdMode");
      EXPECT_NE(error.find("scenes/rescue.json"), std::string::npos) << error;
      EXPECT_NE(error.find(std::string("\"") + list + "\""), std::string::npos) << error;
      EXPECT_NE(error.find("\"levels\""), std::string::npos) << error;
    }
  fs::remove_all(copy);
}

}  // namespace
}  // namespace aloft
