// The game's own content: every clip it names is audible and in range, every shape builds a closed
// set of triangles, and the scene files' names resolve once the game has registered its content.

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "game/game_clips.h"
#include "game/game_icons.h"
#include "game/game_meshes.h"
#include "game/game_types.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/world.h"
#include "platform/render/mesh.h"
#include "platform/store/memory_store.h"
#include "platform/ui/icon.h"
#include "platform/ui/progress_notice.h"

namespace aloft {
namespace {

TEST(GameContent, EveryClipIsAudibleAndInRange) {
  ClipRecipes recipes;
  addGameClips(recipes);
  ASSERT_GT(recipes.size(), 0u);
  for (const auto& recipe : recipes) {
    const AudioClip clip = synthesiseClip(recipes, recipe.name, 22050);
    ASSERT_FALSE(clip.samples.empty()) << recipe.name;
    // A run without a sound device times the clip by the length its recipe gives.
    EXPECT_EQ(recipe.value.sampleCount(22050), clip.samples.size()) << recipe.name;
    const float energy = std::accumulate(clip.samples.begin(), clip.samples.end(), 0.0f,
                                         [](float sum, float v) { return sum + v * v; });
    EXPECT_GT(energy / clip.samples.size(), 1e-4f) << recipe.name;
    for (float v : clip.samples)
      ASSERT_LE(std::abs(v), 1.0f) << recipe.name;
  }
  EXPECT_TRUE(synthesiseClip(recipes, "no-such-clip", 22050).samples.empty());
}

TEST(GameContent, EveryShapeBuildsTrianglesOverItsOwnVertices) {
  MeshShapes shapes;
  const std::size_t primitives = shapes.size();
  addGameMeshes(shapes);
  ASSERT_GT(shapes.size(), primitives);
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const MeshData mesh = buildMesh(shapes.shapeAt(i));
    const std::string& name = shapes.at(i).name;
    ASSERT_GT(mesh.triangleCount(), 0u) << name;
    EXPECT_EQ(mesh.indices.size() % 3, 0u) << name;
    EXPECT_EQ(mesh.normals.size(), mesh.positions.size()) << name;
    for (std::uint32_t index : mesh.indices)
      ASSERT_LT(index, mesh.positions.size()) << name;
  }
  EXPECT_EQ(shapes.shape("aeroplane").id, shapes.indexOf("aeroplane"));
  EXPECT_EQ(shapes.shape("no-such-shape").id, 0u) << "the cube";
}

// The drawer draws each part as its kind says, in the icon's square; a polygon of more than 16
// points would lose the rest there.
TEST(GameContent, EveryIconIsDrawableInsideItsSquare) {
  IconShapes icons;
  addGameIcons(icons);
  for (const char* overlay : {"close", "brake", "throttle"})
    EXPECT_NE(icons.find(overlay), nullptr) << overlay << ": the front-end draws it itself";
  using Kind = IconPart::Kind;
  for (std::size_t i = 1; i < icons.size(); ++i) {
    const std::string& name = icons.at(i).name;
    ASSERT_FALSE(icons.at(i).value.empty()) << name;
    for (const IconPart& part : icons.at(i).value) {
      const std::size_t n = part.points.size();
      switch (part.kind) {
        case Kind::Disc:
        case Kind::Ring:
        case Kind::Arc:
          EXPECT_EQ(n, 1u) << name;
          EXPECT_GT(part.radius, 0.0f) << name;
          break;
        case Kind::Box:
        case Kind::Frame:
        case Kind::Line:
          EXPECT_EQ(n, 2u) << name;
          break;
        case Kind::Polygon:
          EXPECT_GE(n, 3u) << name;
          EXPECT_LE(n, 16u) << name;
          break;
        case Kind::Label:
          EXPECT_EQ(n, 1u) << name;
          EXPECT_FALSE(part.text.empty()) << name;
          break;
      }
      for (glm::vec2 p : part.points)
        EXPECT_TRUE(p.x >= 0.0f && p.x <= 1.0f && p.y >= 0.0f && p.y <= 1.0f) << name;
    }
  }
}

// The runtime's notice carries no game words of its own; a world with the game's types speaks of
// the coins and levels at stake.
TEST(GameContent, TheProgressNoticeOfTheGameSpeaksOfCoinsAndLevels) {
  World world;
  registerAllTypes(world.types());
  world.installService<Store>(
      std::make_unique<MemoryStore>(StoreEntries{}, ProgressKeeping::NotKept));
  const ProgressNotice& notice = world.service<ProgressNotice>();
  for (int frame = 0; frame < 10; ++frame)
    world.runFrame(0.1);
  EXPECT_EQ(notice.text(),
            "Progress can't be saved\nYour coins and levels this session will be lost");
}

}  // namespace
}  // namespace aloft
