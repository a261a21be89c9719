// World values of transforms: cached, and brought up to date by every change above them.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/world.h"

namespace aloft {
namespace {

// The world matrix walked from the local values up the parents, with no cache.
glm::mat4 walkedToWorld(const SceneObject& o) {
  const Transform& t = o.transform();
  // Read from the right: scale first, then rotation, then translation. Another order would let the
  // scale or rotation act on the position.
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) *
                          glm::mat4_cast(t.localRotation()) *
                          glm::scale(glm::mat4(1.0f), t.localScale());
  // The parent's matrix goes on the left, as it applies after the local one. The recursion ends at
  // an object without a parent.
  return o.parent() ? walkedToWorld(*o.parent()) * local : local;
}

void expectFollows(const SceneObject& o, const std::string& when) {
  const glm::mat4 walked = walkedToWorld(o);
  const glm::mat4 cached = o.transform().localToWorld();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      EXPECT_NEAR(cached[c][r], walked[c][r], 1e-4f) << o.name() << " " << when;
  // The position is checked as well as the matrix, because it is a separate call that could return
  // an outdated value. Column 3 of the matrix holds the translation.
  const glm::vec3 position = o.transform().position();
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(position[i], walked[3][i], 1e-4f) << o.name() << " " << when;
}

TEST(Transform, WorldValuesFollowEveryChangeAboveThemAfterTheyWereRead) {
  World world;
  SceneObject& root = world.createObject("Root");
  SceneObject& mid = world.createObject("Mid", &root);
  SceneObject& leaf = world.createObject("Leaf", &mid);
  SceneObject& loose = world.createObject("Loose");
  mid.transform().setLocalPosition({0, 1, 0});
  leaf.transform().setLocalPosition({0, 0, 2});
  // The order matters: each change acts on the state left by those before it, so mid is placed in
  // the world under a root that is already moved, turned and scaled.
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"root moved",
       [&] {
         root.transform().setLocalPosition({10, 0, 0});
       }},
      {"root turned",
       [&] {
         root.transform().setLocalEulerAngles({0, 90, 0});
       }},
      {"root scaled", [&] { root.transform().setLocalScale(glm::vec3(2.0f)); }},
      {"mid placed in world",
       [&] {
         mid.transform().setPosition({3, 4, 5});
       }},
      {"mid turned in world",
       [&] {
         mid.transform().setRotation(quatFromEuler({30, 0, 0}));
       }},
      {"leaf moved up to the root", [&] { leaf.setParent(&root, false); }},
      {"leaf back under mid, pose kept", [&] { leaf.setParent(&mid, true); }},
      // A clean object put under a stale one must follow that one's next change too.
      {"mid changed unread, loose put under it",
       [&] {
         // Reading loose makes its cache valid, while mid is left outdated by the next line. The
         // second change to mid then finds mid already outdated, and must still reach loose.
         loose.transform().position();
         mid.transform().setLocalPosition({1, 1, 1});
         loose.setParent(&mid, false);
         mid.transform().setLocalPosition({2, 2, 2});
       }},
  };
  for (const auto& [when, change] : changes) {
    // Without these reads a cache might be empty when the change comes, and would be right simply
    // by being computed afresh.
    for (SceneObject* o : {&root, &mid, &leaf, &loose})
      o->transform().position();  // every cache filled
    change();
    for (SceneObject* o : {&root, &mid, &leaf, &loose})
      expectFollows(*o, when);
  }
  // The root's scale of 2 is the only one set in the list, so the leaf must end with 2 on every
  // axis, even after moving between parents.
  EXPECT_NEAR(glm::length(leaf.transform().lossyScale() - glm::vec3(2.0f)), 0.0f, 1e-5f);
}

TEST(Transform, TheWorldVersionGrowsOnlyWithChangesAtOrAboveTheObject) {
  World world;
  SceneObject& root = world.createObject("Root");
  SceneObject& leaf = world.createObject("Leaf", &world.createObject("Mid", &root));
  SceneObject& other = world.createObject("Other");
  leaf.transform().position();
  const std::uint64_t seen = leaf.transform().worldVersion();
  other.transform().setLocalPosition({1, 2, 3});
  // Writes back the value it already has. The version must still grow, so it counts writes and not
  // differences in value.
  leaf.transform().setLocalScale(leaf.transform().localScale());
  EXPECT_NE(leaf.transform().worldVersion(), seen) << "its own change counts";
  // A new starting point, taken after the leaf's own change, so that the next two checks each test
  // one change alone.
  const std::uint64_t now = leaf.transform().worldVersion();
  other.transform().setLocalPosition({4, 5, 6});
  EXPECT_EQ(leaf.transform().worldVersion(), now) << "another object's change does not";
  // The root is two levels above the leaf, so the change has to pass through Mid.
  root.transform().setLocalPosition({0, 1, 0});
  EXPECT_NE(leaf.transform().worldVersion(), now) << "an ancestor's change does";
}

}  // namespace
}  // namespace aloft
