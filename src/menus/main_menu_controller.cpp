/*
 * Runs the main menu: it shows the coin balance, locks and unlocks three level grids, launches
 * levels and grants what rewarded adverts pay for. Each mode has its own unlock counter, overlay
 * list, level key and loading panel, and shared helpers take these as arguments. An unlock has two
 * halves: a request that asks for an advert, and an After method, registered as a reward target,
 * that changes the store. created() wires up the hangar and the targets, and initialise() relies
 * on that when it fills the screen.
 */
#include "menus/main_menu_controller.h"

#include "platform/analytics/analytics.h"
#include "platform/core/game_speed.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/world.h"
#include "platform/store/store.h"
#include "progress/counters.h"
#include "progress/keys.h"
#include "services/advert_manager.h"
#include "services/analytics_events.h"
#include "services/reward_targets.h"

namespace aloft {

void MainMenuController::describe(TypeBuilder<MainMenuController>& type) {
  type.field("LoadingPanel", &MainMenuController::LoadingPanel).required();
  type.field("SurvivalLoadingPanel", &MainMenuController::SurvivalLoadingPanel).required();
  type.field("rescueLoadingPanel", &MainMenuController::rescueLoadingPanel).required();
  type.field("careerSelection", &MainMenuController::careerSelection);
  type.field("survivalSelection", &MainMenuController::survivalSelection);
  type.field("coinsText", &MainMenuController::coinsText).required();
  type.field("LockedBtn", &MainMenuController::LockedBtn);
  type.field("LockedBtnSurvival", &MainMenuController::LockedBtnSurvival);
  type.field("LockedBtnRescue", &MainMenuController::LockedBtnRescue);
  type.field("unlockCareerButton", &MainMenuController::unlockCareerButton);
  type.field("unlockSurvivalButton", &MainMenuController::unlockSurvivalButton);
  type.field("unlockRecueButton", &MainMenuController::unlockRecueButton);
  type.field("modeAudio", &MainMenuController::modeAudio);
  type.field("mainAudio", &MainMenuController::mainAudio);
  type.field("meshRenderers", &MainMenuController::meshRenderers);
  // SelectedMode indexes this list with 0 or 1 and does no size check of its own, so two entries
  // are the least it can work with.
  type.field("newMaterials", &MainMenuController::newMaterials).minimum(2);
  type.field("modeNumber", &MainMenuController::modeNumber);

  type.operation("SelectedMode", &MainMenuController::SelectedMode);
  type.operation("ChangeAudioClip", &MainMenuController::ChangeAudioClip);
  type.operation("LevelSelectionUnlock", &MainMenuController::LevelSelectionUnlock);
  type.operation("LevelSelectionUnlockSurvival", &MainMenuController::LevelSelectionUnlockSurvival);
  type.operation("LevelSelectionUnlockRescue", &MainMenuController::LevelSelectionUnlockRescue);
  type.field("careerRuns", &MainMenuController::careerRuns);
  type.field("survivalRuns", &MainMenuController::survivalRuns);
  type.field("rescueRuns", &MainMenuController::rescueRuns);
  type.operation("Gameplay1", &MainMenuController::Gameplay1);
  type.operation("Gameplay2", &MainMenuController::Gameplay2);
  type.operation("Gameplay3", &MainMenuController::Gameplay3);
  type.operation("InterstitialCall", &MainMenuController::InterstitialCall);
  type.operation("Get500Coins", &MainMenuController::Get500Coins);
  type.operation("UnlockAllCareerLevels", &MainMenuController::UnlockAllCareerLevels);
  type.operation("UnlockAllSurvivalLevels", &MainMenuController::UnlockAllSurvivalLevels);
  type.operation("UnlockAllRescueLevels", &MainMenuController::UnlockAllRescueLevels);

  TypeBuilder<Hangar> hangarPart = type.part(&MainMenuController::hangar);
  Hangar::describe(hangarPart);
}

// Publishing lets other behaviours find the menu through live(), as HangarCaption does. The hangar
// has to be attached before initialise() opens it, because its world() asserts on a missing
// attachment.
void MainMenuController::created() {
  LiveBehaviours::of(world()).publish(*this);
  hangar.attach({.world = &world(),
                 .showBalance = [this](int balance) { showBalance(balance); },
                 .aeroplaneChosen = [this] { openChosenModeGrid(); }});
  provideRewardTargets();
}

// The reward callbacks capture this, so they must be withdrawn before the menu is gone, or a late
// reward would call into a dead object.
void MainMenuController::destroyed() {
  LiveBehaviours::of(world()).withdraw(*this);
  RewardTargets::of(world()).withdraw(*this);
}

// Each target is registered with this menu as its owner, which is what lets destroyed() withdraw
// them all in one call. Aircraft rewards go to the hangar, and coin and level rewards stay here.
void MainMenuController::provideRewardTargets() {
  RewardTargets& targets = RewardTargets::of(world());
  targets.provide(RewardTarget::MenuAfterGet500Coins, *this, [this] { AfterGet500Coins(); });
  targets.provide(RewardTarget::MenuAfterTryAirplaneUnlock, *this,
                  [this] { hangar.AfterTryAirplaneUnlock(); });
  targets.provide(RewardTarget::MenuAfterTryDoubleAirplane, *this,
                  [this] { hangar.AfterTryDoubleAirplane(); });
  targets.provide(RewardTarget::MenuAfterTryHelicopterUnlock, *this,
                  [this] { hangar.AfterTryHelicopterUnlock(); });
  targets.provide(RewardTarget::MenuAfterUnlockAllAirplanes, *this,
                  [this] { hangar.AfterUnlockAllAirplanes(); });
  targets.provide(RewardTarget::MenuAfterUnlockAllHelicopters, *this,
                  [this] { hangar.AfterUnlockAllHelicopters(); });
  targets.provide(RewardTarget::MenuAfterUnlockAllCareerLevels, *this,
                  [this] { AfterUnlockAllCareerLevels(); });
  targets.provide(RewardTarget::MenuAfterUnlockAllSurvivalLevels, *this,
                  [this] { AfterUnlockAllSurvivalLevels(); });
  targets.provide(RewardTarget::MenuAfterUnlockAllRescueLevels, *this,
                  [this] { AfterUnlockAllRescueLevels(); });
}

void MainMenuController::initialise() {
  Store& store = world().store();
  GameSpeed::of(world()).normal();
  showBalance(store.readInt(keys::kCoinCount));
  LevelSelectionUnlock();
  LevelSelectionUnlockSurvival();
  LevelSelectionUnlockRescue();
  hangar.open();
  // The play callbacks are set before a grid can reopen, so PLAY in its list already has a way to
  // start the level.
  attachRuns();
  // The grid whose path matches clears the request, so the grids after it find nothing to answer.
  for (const Ref<LevelRuns>& runs : {careerRuns, survivalRuns, rescueRuns})
    if (LevelRuns* grid = runs.get()) grid->returnIfAsked();
}

// These callbacks go straight to launch. Going through Gameplay1 and its siblings would offer the
// list again, and PLAY would never start the level.
void MainMenuController::attachRuns() {
  if (LevelRuns* runs = careerRuns.get())
    runs->play = [this](int level) { launch(keys::kCurrentLvlIndex, level, LoadingPanel); };
  if (LevelRuns* runs = survivalRuns.get())
    runs->play = [this](int level) {
      launch(keys::kCurrentLvlIndex2, level, SurvivalLoadingPanel);
    };
  if (LevelRuns* runs = rescueRuns.get())
    runs->play = [this](int level) { launch(keys::kCurrentLvlIndex3, level, rescueLoadingPanel); };
}

void MainMenuController::showBalance(int balance) {
  if (Text* text = coinsText.get()) text->text = std::to_string(balance);
}

// Runs after an aeroplane is selected. Mode 1 leads to the career grid and mode 0 to the survival
// grid; any other number opens neither. Until SelectedMode is called, the number is the one the
// scene set.
void MainMenuController::openChosenModeGrid() {
  if (modeNumber == 1) setActive(careerSelection, true);
  if (modeNumber == 0) setActive(survivalSelection, true);
}

void MainMenuController::SelectedMode(int mode) {
  modeNumber = mode;
  // The number is stored before this test, so another mode is still remembered but leaves the
  // materials as they are.
  if (mode != 0 && mode != 1) return;
  const Material& look = newMaterials[static_cast<std::size_t>(mode)];
  for (const Ref<MeshRenderer>& renderer : meshRenderers)
    if (MeshRenderer* r = renderer.get()) r->material = look;
}

void MainMenuController::ChangeAudioClip(int num) {
  AudioSource* source = mainAudio.get();
  if (!source) return;
  if (num < 0 || num >= static_cast<int>(modeAudio.size())) {
    world().log().writef("The menu has no music {}; the music stays", num);
    return;
  }
  source->clip = modeAudio[static_cast<std::size_t>(num)];
  source->Play();
}

// An overlay is shown when its index is above the counter: at 3 with six overlays, 0 to 3 are
// hidden and 4 and 5 show. A counter of 0, which is also what a new store gives, is first raised
// to 1, so levels 0 and 1 start open.
void MainMenuController::refreshGrid(std::string_view counterKey,
                                     const std::vector<Ref<SceneObject>>& overlays) {
  Store& store = world().store();
  if (store.readInt(counterKey) == 0) store.writeInt(counterKey, 1);
  for (std::size_t i = 0; i < overlays.size(); ++i)
    setActive(overlays[i], static_cast<long long>(i) > store.readInt(counterKey));
  DisableButton();
}

void MainMenuController::LevelSelectionUnlock() {
  refreshGrid(keys::kUnlocked, LockedBtn);
}

void MainMenuController::LevelSelectionUnlockSurvival() {
  refreshGrid(keys::kUnlockedSurvival, LockedBtnSurvival);
}

void MainMenuController::LevelSelectionUnlockRescue() {
  refreshGrid(keys::kUnlockedRecue, LockedBtnRescue);
}

// A mode's offer goes once every overlay of its grid is hidden; it never comes back.
void MainMenuController::DisableButton() {
  const Store& store = world().store();
  auto allOpen = [&store](std::string_view key, const std::vector<Ref<SceneObject>>& overlays) {
    // Six overlays end at index 5, so a counter of 5 has hidden them all. The size is made signed
    // before the subtraction: an empty list gives -1 and counts as open, where an unsigned size
    // would wrap to a huge number.
    return store.readInt(key) >= static_cast<long long>(overlays.size()) - 1;
  };
  if (allOpen(keys::kUnlocked, LockedBtn)) setActive(unlockCareerButton, false);
  if (allOpen(keys::kUnlockedSurvival, LockedBtnSurvival)) setActive(unlockSurvivalButton, false);
  if (allOpen(keys::kUnlockedRecue, LockedBtnRescue)) setActive(unlockRecueButton, false);
}

// The speed is reset first because the loading bar runs on game time. The level index is stored
// before the panel appears, so it is in place by the time the panel's end action loads the scene.
// The medium-rectangle advert stays up until the panel hides it.
void MainMenuController::launch(std::string_view indexKey, int level,
                                const Ref<SceneObject>& panel) {
  GameSpeed::of(world()).normal();
  world().store().writeInt(indexKey, level);
  setActive(panel, true);
  InterstitialCall();
  if (live<AdvertManager>(world())) live<AdvertManager>(world())->ShowMRecVisibility();
}

// A level flown before shows its card (its runs to watch, and PLAY) instead of starting at once.
void MainMenuController::Gameplay1(int level) {
  // A true offer means the list is open, and its PLAY comes back through the callback from
  // attachRuns. Launching here as well would start the level behind the list.
  if (LevelRuns* runs = careerRuns.get(); runs && runs->offer(level)) return;
  launch(keys::kCurrentLvlIndex, level, LoadingPanel);
}

void MainMenuController::Gameplay2(int level2) {
  if (LevelRuns* runs = survivalRuns.get(); runs && runs->offer(level2)) return;
  launch(keys::kCurrentLvlIndex2, level2, SurvivalLoadingPanel);
}

void MainMenuController::Gameplay3(int level3) {
  if (LevelRuns* runs = rescueRuns.get(); runs && runs->offer(level3)) return;
  launch(keys::kCurrentLvlIndex3, level3, rescueLoadingPanel);
}

void MainMenuController::InterstitialCall() {
  if (live<AdvertManager>(world())) live<AdvertManager>(world())->ShowInterstitial();
}

// With no live advert manager the request is dropped and nothing is granted.
void MainMenuController::requestReward(std::string_view rewardType) {
  if (live<AdvertManager>(world()))
    live<AdvertManager>(world())->ShowRewardedAd(std::string(rewardType));
}

void MainMenuController::Get500Coins() {
  requestReward("Get500Coins");
}

// The text takes the value the counter update returns, so the store is not read a second time.
void MainMenuController::AfterGet500Coins() {
  world().analytics().logEvent(events::kRewarded500Coins);
  showBalance(addToCounter(world().store(), keys::kCoinCount, 500));
}

// Asks for the advert and changes no counter; the levels open in AfterUnlockAllCareerLevels.
void MainMenuController::UnlockAllCareerLevels() {
  requestReward("UnlockCareerLevels");
}

void MainMenuController::UnlockAllSurvivalLevels() {
  requestReward("UnlockSurvivalLevels");
}

void MainMenuController::UnlockAllRescueLevels() {
  requestReward("UnlockRescueLevels");
}

// Writes the overlay count, one above the last index: six overlays give 6, which hides 0 to 5 and
// also meets the test that removes the offer. The write must come before refreshGrid, which reads
// the counter back. An empty list writes 0, and refreshGrid raises that to 1.
void MainMenuController::unlockAllLevels(std::string_view counterKey,
                                         const std::vector<Ref<SceneObject>>& overlays,
                                         std::string_view event) {
  world().store().writeInt(counterKey, static_cast<int>(overlays.size()));
  refreshGrid(counterKey, overlays);
  world().analytics().logEvent(event);
}

void MainMenuController::AfterUnlockAllCareerLevels() {
  unlockAllLevels(keys::kUnlocked, LockedBtn, events::kRewardedCareerLevelsUnlocked);
}

void MainMenuController::AfterUnlockAllSurvivalLevels() {
  unlockAllLevels(keys::kUnlockedSurvival, LockedBtnSurvival,
                  events::kRewardedSurvivalLevelsUnlocked);
}

// The key and the overlay list must be the pair LevelSelectionUnlockRescue uses, or the next
// refresh would show the locks again.
void MainMenuController::AfterUnlockAllRescueLevels() {
  unlockAllLevels(keys::kUnlockedRecue, LockedBtnRescue, events::kRewardedRescueLevelsUnlocked);
}

}  // namespace aloft
