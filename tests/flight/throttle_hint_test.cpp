// The throttle is found on the first flight: the key line names its key (to players who have keys),
// and an engine left shut
// on the ground for 8 s brings up the hint that says how to open it, which opening it takes away.

#include <gtest/gtest.h>

#include "missions/career_scene.h"
#include "platform/input/input_devices.h"
#include "platform/ui/text.h"

namespace aloft::test {
namespace {

TEST_F(CareerScene, AShutThrottleOnTheGroundFor8SecondsBringsUpTheThrottleHint) {
  play(0);
  readyToFly();
  SceneObject* hint = find("/Canvas/Flight Controls/Throttle Hint");
  ASSERT_NE(hint, nullptr);
  const Text* keys = find("/Canvas/Flight Controls/Keys")->component<Text>();
  EXPECT_NE(keys->text.find("Throttle: T"), std::string::npos) << keys->text;
  // The key line is for players with keys: a finger on the screen hides it, a key brings it back.
  InputDevices& devices = world.service<InputDevices>();
  devices.touched();
  frame();
  EXPECT_FALSE(keys->isActiveAndEnabled()) << "shown to a player who plays by touch";
  devices.keyOrButtonPressed();
  frame();
  EXPECT_TRUE(keys->isActiveAndEnabled());
  wait(7.5);
  EXPECT_FALSE(hint->activeInHierarchy()) << "not before 8 s";
  wait(1.0);
  EXPECT_TRUE(hint->activeInHierarchy());
  const std::string says = hint->component<Text>()->text;
  EXPECT_NE(says.find("T"), std::string::npos);
  EXPECT_NE(says.find("THROTTLE"), std::string::npos);
  ASSERT_TRUE(click("/Canvas/Flight Controls/Button"));
  wait(0.5);
  EXPECT_FALSE(hint->activeInHierarchy()) << "the throttle is opening";
}

}  // namespace
}  // namespace aloft::test
