// What the window draws of a scene, and in which order: meshes out of the camera's view are
// dropped, opaque meshes come in one batch per shape nearest first with the ground's layers last
// (nearest first, one draw each), and transparent meshes farthest first; point lights that
// cannot show are left out. The render scale shrinks the scene, never below half.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <limits>

#include "app/draw_list.h"
#include "app/frustum.h"
#include "app/light_reach.h"
#include "app/scene_target.h"

namespace aloft {
namespace {

MeshShape shapeNumber(int i) {
  return static_cast<MeshShape>(i);
}

// The eye at the origin looking along +Z, 16:9, 60 degrees, clipped at 0.3 and 4000 m.
glm::mat4 viewProjection() {
  const CameraView camera;
  return camera.projection(16.0f / 9.0f) * camera.view();
}

MeshView meshAt(int shape, glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f),
                float alpha = 1.0f) {
  MeshView m;
  m.shape = shapeNumber(shape);
  m.toWorld = glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
  m.colour.w = alpha;
  return m;
}

TEST(Frustum, KeepsWhatTheCameraMaySeeAndDropsTheRest) {
  const Frustum frustum(viewProjection());
  struct Case {
    const char* what;
    BoundingSphere sphere;
    bool shows;
  };
  for (const Case& c : {
           Case{"straight ahead", {{0, 0, 50}, 1}, true},
           Case{"behind the eye", {{0, 0, -50}, 1}, false},
           Case{"around the eye", {{0, 0, -5}, 10}, true},
           Case{"far off to the left", {{-500, 0, 50}, 1}, false},
           Case{"across the left edge", {{-100, 0, 50}, 60}, true},
           Case{"high above", {{0, 500, 50}, 1}, false},
           Case{"beyond the far clip", {{0, 0, 4100}, 50}, false},
           Case{"reaching back inside the far clip", {{0, 0, 4100}, 150}, true},
       })
    EXPECT_EQ(frustum.mayShow(c.sphere), c.shows) << c.what;
}

TEST(Frustum, BoundsGrowWithTheLargestScale) {
  MeshData box;
  box.positions = {{-1, -1, -1}, {1, 1, 1}, {1, -1, 0}};
  const BoundingSphere model = boundsOf(box);
  EXPECT_EQ(model.centre, glm::vec3(0.0f));
  EXPECT_FLOAT_EQ(model.radius, std::sqrt(3.0f));
  const glm::mat4 toWorld =
      glm::scale(glm::translate(glm::mat4(1.0f), {5, 0, 0}), glm::vec3(1.0f, 4.0f, 2.0f));
  const BoundingSphere world = placed(model, toWorld);
  EXPECT_EQ(world.centre, glm::vec3(5, 0, 0));
  EXPECT_FLOAT_EQ(world.radius, 4.0f * std::sqrt(3.0f));
}

TEST(DrawList, OpaqueInBatchesNearestFirstTheGroundLastTransparentFarthestFirst) {
  const std::vector<MeshBounds> bounds(
      16, MeshBounds{BoundingSphere{glm::vec3(0.0f), 0.87f}, glm::vec3(-0.5f), glm::vec3(0.5f)});
  const std::vector<MeshView> meshes = {
      meshAt(0, {0, 0, 50}),
      meshAt(13, {0, -10, 0}, glm::vec3(4000.0f, 1.0f, 4000.0f)),  // the ground, around the eye
      meshAt(0, {0, 0, 20}),
      meshAt(0, {0, 0, -20}),  // behind
      meshAt(1, {0, 0, 10}),
      meshAt(0, {2, 0, 25}, {-1, 1, 1}),  // mirrored
      meshAt(0, {-1000, 0, 10}),          // off to the left
      meshAt(0, {0, 0, 15}, glm::vec3(1.0f), 0.5f),
      meshAt(0, {0, 0, 30}, glm::vec3(1.0f), 0.5f),
  };
  DrawList list;
  list.build(meshes, viewProjection(), glm::vec3(0.0f), bounds);

  EXPECT_EQ(list.dropped(), 2u);
  ASSERT_EQ(list.batches().size(), 4u);
  struct Batch {
    int shape;
    bool mirrored;
    std::size_t count;
  };
  const Batch expected[] = {{1, false, 1}, {0, false, 2}, {0, true, 1}, {13, false, 1}};
  for (std::size_t i = 0; i < 4; ++i) {
    const DrawBatch& b = list.batches()[i];
    EXPECT_TRUE(b.shape == shapeNumber(expected[i].shape)) << "batch " << i;
    EXPECT_EQ(b.mirrored, expected[i].mirrored) << "batch " << i;
    EXPECT_EQ(b.count, expected[i].count) << "batch " << i;
  }
  std::vector<float> opaqueZ;
  for (const MeshView* m : list.opaque())
    opaqueZ.push_back(m->toWorld[3].z);
  EXPECT_EQ(opaqueZ, (std::vector<float>{10, 20, 50, 25, 0}));
  ASSERT_EQ(list.transparent().size(), 2u);
  EXPECT_EQ(list.transparent()[0]->toWorld[3].z, 30.0f);
  EXPECT_EQ(list.transparent()[1]->toWorld[3].z, 15.0f);

  // A shape whose bounds are unknown is never dropped.
  list.build({meshAt(20, {0, 0, -20})}, viewProjection(), glm::vec3(0.0f), bounds);
  EXPECT_EQ(list.dropped(), 0u);
  EXPECT_EQ(list.opaque().size(), 1u);
}

TEST(DrawList, GroundLayersComeLastOneDrawEachTheNearestBoxFirst) {
  // Shape 0 a unit cube, shape 2 a field of snow one unit high above its base.
  std::vector<MeshBounds> bounds(
      3, MeshBounds{BoundingSphere{glm::vec3(0.0f), 0.87f}, glm::vec3(-0.5f), glm::vec3(0.5f)});
  bounds[2] = MeshBounds{BoundingSphere{{0, 0.5f, 0}, 0.87f}, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}};
  const std::vector<MeshView> meshes = {
      meshAt(0, {0, -34, 0}, {60000, 20, 60000}),  // the land under everything
      meshAt(0, {0, -11, 0}, {11000, 20, 11000}),  // a slab under the snow
      meshAt(2, {0, 0, 0}, {11000, 30, 11000}),    // the snow, the eye below its highest drift
      meshAt(0, {0, 0, 40}),                       // a hut on the snow
      meshAt(0, {5, 0, 60}),                       // another
  };
  DrawList list;
  list.build(meshes, viewProjection(), glm::vec3(0, 10, 0), bounds);

  std::vector<float> drawnY;
  for (const DrawBatch& b : list.batches())
    drawnY.push_back(list.opaque()[b.first]->toWorld[3].y);
  EXPECT_EQ(drawnY, (std::vector<float>{0, 0, -11, -34})) << "huts, snow, slab, land";
  EXPECT_EQ(list.batches().front().count, 2u);
}

TEST(LightReach, APointLightCountsWhereItsReachCanShowThroughTheFog) {
  const LightReach reach(viewProjection(), 1000.0f);
  struct Case {
    const char* what;
    glm::vec3 position;
    float range;
    bool shows;
  };
  for (const Case& c : {
           Case{"ahead", {0, 0, 100}, 20, true},
           Case{"behind, out of reach of the view", {0, 0, -100}, 20, false},
           Case{"behind, its reach over the view", {0, 0, -10}, 20, true},
           Case{"off to the side", {-800, 0, 100}, 50, false},
           Case{"wholly in the fog", {0, 0, 1100}, 50, false},
           Case{"reaching out of the fog", {0, 0, 1100}, 150, true},
       }) {
    LightView light;
    light.kind = LightKind::Point;
    light.position = c.position;
    light.range = c.range;
    EXPECT_EQ(reach.mayShow(light), c.shows) << c.what;
  }
}

TEST(RenderScale, TheSceneShrinksToHalfTheWindowAtMost) {
  struct Case {
    float scale;
    glm::ivec2 pixels;
  };
  for (const Case& c : {Case{1.0f, {1280, 720}}, Case{0.75f, {960, 540}}, Case{0.5f, {640, 360}},
                        Case{0.2f, {640, 360}}, Case{1.5f, {1280, 720}},
                        Case{std::numeric_limits<float>::quiet_NaN(), {1280, 720}}})
    EXPECT_EQ(scenePixels({1280, 720}, c.scale), c.pixels) << c.scale;
}

}  // namespace
}  // namespace aloft
