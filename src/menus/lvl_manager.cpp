/*
 * Runs the lesson grid from stored counters and hands the chosen lesson to the lesson scene. On
 * start it writes the coin balance into its text and sets each lock overlay from the unlock
 * counter; showOverlay keeps an overlay and the button beneath it in step. A click comes in as the
 * button's name, becomes a number in LevelSelected, and only then does the scene load, because
 * that static is what carries the choice across.
 */
#include "menus/lvl_manager.h"

#include "menus/flight_school_scenes.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"
#include "progress/counters.h"
#include "progress/keys.h"

namespace aloft {

Instance<LvlManager> LvlManager::instance;
int LvlManager::LevelSelected = 0;

void LvlManager::describe(TypeBuilder<LvlManager>& type) {
  type.field("CoinText", &LvlManager::CoinText).required();
  type.field("loadingPanel", &LvlManager::loadingPanel).required();
  type.field("LockedeBtn", &LvlManager::LockedeBtn);
  type.operation("ButtonClick", &LvlManager::ButtonClick);
  type.operation("bckbtnlvl", &LvlManager::bckbtnlvl);
  type.operation("WatchAdiGot500Coins", &LvlManager::WatchAdiGot500Coins);
  type.operation("WatchAdAllLevelUnlocked", &LvlManager::WatchAdAllLevelUnlocked);
  type.operation("UnlockAllLevel", &LvlManager::UnlockAllLevel);
  type.operation("Get500CoinsAds", &LvlManager::Get500CoinsAds);
}

void LvlManager::created() {
  instance.set(this);
}

void LvlManager::destroyed() {
  instance.clear(this);
}

void LvlManager::showCoins() {
  if (Text* text = CoinText.get())
    text->text = std::to_string(world().store().readInt(keys::kCoinCount));
}

void LvlManager::showOverlay(std::size_t i, bool locked) {
  SceneObject* overlay = LockedeBtn[i].get();
  // An empty slot is skipped, so its button keeps whatever state it already has.
  if (!overlay) return;
  overlay->setActive(locked);
  // The overlay sits on (or inside) its lesson button; an image alone lets clicks through.
  if (Button* button = overlay->componentInParent<Button>()) button->interactable = !locked;
}

void LvlManager::initialise() {
  showCoins();
  const int unlocked = world().store().readInt(keys::kUnlocked, 0);
  // With a counter of 1, overlays 0 and 1 are hidden and 2 onwards show, so lessons 1 and 2 can be
  // started.
  for (std::size_t i = 0; i < LockedeBtn.size(); ++i)
    showOverlay(i, static_cast<int>(i) > unlocked);
}

void LvlManager::ButtonClick(const std::string& btnname) {
  for (int n = 1; n <= flight_school::kLessons; ++n) {
    // The match is on exact text: "7" starts lesson 7, while "07" or an unknown name falls out of
    // the loop and does nothing.
    if (btnname != std::to_string(n)) continue;
    LevelSelected = n;
    if (n <= flight_school::kLessonsWithLoading) setActive(loadingPanel, true);
    world().scenes().load(flight_school::kLessonScene);
    return;
  }
}

void LvlManager::bckbtnlvl() {
  world().scenes().load(flight_school::kMainMenuScene);
  world().time().setTimeScale(1.0);
}

void LvlManager::WatchAdiGot500Coins() {
  Store& store = world().store();
  addToCounter(store, keys::kCoinCount, 500);
  // The flush comes after the addition so that it covers the new balance.
  store.flush();
  showCoins();
}

void LvlManager::WatchAdAllLevelUnlocked() {
  const int unlocked = world().store().readInt(keys::kUnlocked, 15);
  for (std::size_t i = 0; i < LockedeBtn.size(); ++i)
    if (static_cast<int>(i) <= unlocked) showOverlay(i, false);
}

}  // namespace aloft
