// Programmer's errors stop a debug build at once with the file and the reason; a release build
// goes on with the world whole.

#include <gtest/gtest.h>

#include "platform/core/assertion.h"
#include "platform/core/world.h"

namespace aloft {
namespace {

TEST(Assertion, StopsADebugBuildNamingTheReasonAndIsNotEvaluatedInARelease) {
  int evaluated = 0;
  EXPECT_DEBUG_DEATH(ALOFT_ASSERT(++evaluated < 0, "the reason"),
                     "assertion_test.cpp:.*the reason");
#ifdef NDEBUG
  EXPECT_EQ(evaluated, 0);
#endif
}

TEST(Assertion, AnObjectMadeItsOwnDescendantLeavesTheHierarchyAsItWas) {
  World world;
  SceneObject& root = world.createObject("Root");
  SceneObject& child = world.createObject("Child", &root);
  EXPECT_DEBUG_DEATH(root.setParent(&child, false), "its own descendant");
  EXPECT_DEBUG_DEATH(root.setParent(&root, false), "its own descendant");
  EXPECT_EQ(root.parent(), nullptr);
  EXPECT_EQ(child.parent(), &root);
  EXPECT_EQ(world.find("Root/Child"), &child);
}

TEST(Assertion, ANegativeTimeScaleReadsAsStopped) {
  World world;
  EXPECT_DEBUG_DEATH(world.time().setTimeScale(-1.0), "never negative");
#ifdef NDEBUG
  EXPECT_EQ(world.time().timeScale(), 0.0);
#endif
}

}  // namespace
}  // namespace aloft
