// --dump-ui lists what a player can read and press now: active texts with their strings and the
// buttons that would take a click, in hierarchy order, and nothing hidden or switched off.

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_dump.h"

namespace aloft::test {
namespace {

TEST(UiDump, ListsActiveTextsAndPressableButtonsOnly) {
  World world;
  SceneObject& canvas = world.createObject("Canvas");
  world.createObject("Coins", &canvas).addComponent<Text>().text = "120 \"coins\"";
  world.createObject("Play", &canvas).addComponent<Button>();
  world.createObject("Locked", &canvas).addComponent<Button>().interactable = false;
  world.createObject("Off", &canvas).addComponent<Button>().setEnabled(false);
  SceneObject& hidden = world.createObject("Hidden", &canvas);
  world.createObject("Inside", &hidden).addComponent<Text>().text = "secret";
  hidden.setActive(false);
  world.runFrame(0.02);
  EXPECT_EQ(uiAsJsonLine(world), R"({"ui":[{"path":"/Canvas/Coins","text":"120 \"coins\""},)"
                                 R"({"button":true,"path":"/Canvas/Play"}]})");
}

}  // namespace
}  // namespace aloft::test
