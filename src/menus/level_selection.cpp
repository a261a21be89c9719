/*
 * Draws a grid of level buttons from the unlock counter in Preferences and the stored chapter
 * number. Activation writes the mission texts and closes what is locked, while showLocks sets
 * every button to open or locked and runs again whenever this class changes the counter. A press
 * stores the level and leaves for the next scene.
 */
#include "menus/level_selection.h"

#include <algorithm>

#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/store/store.h"
#include "platform/ui/text.h"
#include "progress/keys.h"
#include "progress/preferences.h"

namespace aloft {

namespace {

void setMissionText(Button& button, const std::vector<std::string>& texts, std::size_t i) {
  SceneObject* label = button.object().findChild("Text");
  Text* text = label ? label->component<Text>() : nullptr;
  // A list shorter than the grid leaves the rest of the texts as the scene has them.
  if (text && i < texts.size()) text->text = texts[i];
}

}  // namespace

void LevelSelection::describe(TypeBuilder<LevelSelection>& type) {
  type.field("Levels", &LevelSelection::Levels);
  type.field("missions1", &LevelSelection::missions1);
  type.field("missions2", &LevelSelection::missions2);
  type.field("missions3", &LevelSelection::missions3);
  type.field("missions4", &LevelSelection::missions4);
  type.operation("PressLevel", &LevelSelection::PressLevel);
  type.operation("Unlocked_Levels", &LevelSelection::Unlocked_Levels);
}

// The chapter number counts from 0, so a missing key gives missions1. A number outside 0 to 3
// gives null, and the open buttons then keep their texts.
const std::vector<std::string>* LevelSelection::chapterTexts() const {
  switch (world().store().readInt(keys::kChNo, 0)) {
    case 0:
      return &missions1;
    case 1:
      return &missions2;
    case 2:
      return &missions3;
    case 3:
      return &missions4;
    default:
      return nullptr;
  }
}

void LevelSelection::activated() {
  const int unlocked = Preferences::of(world()).UnlockLevel();
  const std::vector<std::string>* chapter = chapterTexts();
  for (std::size_t i = 0; i < Levels.size(); ++i) {
    Button* button = Levels[i].get();
    if (!button) continue;
    // The counter is the last open index: at 2, buttons 0, 1 and 2 are open and 3 is the first
    // locked.
    if (static_cast<int>(i) > unlocked) {
      if (SceneObject* lock = button->object().findChild("_lock")) lock->setActive(true);
      button->interactable = false;
      setMissionText(*button, missions1, i);
    } else if (chapter) {
      setMissionText(*button, *chapter, i);
    }
  }
}

// Works in both directions, so it can reopen a button that activated() closed.
void LevelSelection::showLocks() {
  const int unlocked = Preferences::of(world()).UnlockLevel();
  for (std::size_t i = 0; i < Levels.size(); ++i) {
    Button* button = Levels[i].get();
    if (!button) continue;
    const bool locked = static_cast<int>(i) > unlocked;
    if (SceneObject* lock = button->object().findChild("_lock")) lock->setActive(locked);
    button->interactable = !locked;
  }
}

void LevelSelection::initialise() {
  // Must come before showLocks. With 20 buttons the counter becomes 20, above the last index 19,
  // so all open.
  if (world().device().developmentBuild())
    Preferences::of(world()).SetUnlockLevel(static_cast<std::int32_t>(Levels.size()));
  showLocks();
}

void LevelSelection::PressLevel(int levelNo) {
  Preferences::of(world()).SetLevel(levelNo);
  world().scenes().load("Gun_Selection");
}

void LevelSelection::Unlocked_Levels() {
  // The offer opens the first eleven levels; it never closes levels opened beyond them.
  Preferences& preferences = Preferences::of(world());
  // A counter of 4 rises to 10, and one of 14 stays 14.
  preferences.SetUnlockLevel(std::max(preferences.UnlockLevel(), kOpenedByOffer));
  showLocks();
}

}  // namespace aloft
