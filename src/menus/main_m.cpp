/*
 * Drives the menu half of MainM from the store: the balance, the level grids and the offers are
 * redrawn from stored counters, not from state kept in the object. An operation that changes a
 * counter writes it first and then refreshes what depends on it. Rewarded offers take two steps: a
 * request goes out through HomeScreen under a string name, and the matching After... method,
 * registered in RewardTargets at creation, applies the reward. Starting a level stores its index,
 * shows the mode's loading panel and then asks for an interstitial.
 */
#include "menus/main_m.h"

#include "platform/analytics/analytics.h"
#include "platform/core/world.h"
#include "platform/store/store.h"
#include "progress/counters.h"
#include "progress/keys.h"
#include "services/analytics_events.h"
#include "services/home_screen.h"
#include "services/reward_targets.h"

namespace aloft {

Instance<MainM> MainM::instance;

void MainM::describe(TypeBuilder<MainM>& type) {
  type.field("LoadingPanel", &MainM::LoadingPanel).required();
  type.field("SurvivalLoadingPanel", &MainM::SurvivalLoadingPanel).required();
  type.field("rescueLoadingPanel", &MainM::rescueLoadingPanel).required();
  type.field("careerSelection", &MainM::careerSelection);
  type.field("survivalSelection", &MainM::survivalSelection);
  type.field("coinsText", &MainM::coinsText).required();
  type.field("LockedBtn", &MainM::LockedBtn);
  type.field("LockedBtnSurvival", &MainM::LockedBtnSurvival);
  type.field("LockedBtnRescue", &MainM::LockedBtnRescue);
  type.field("unlockCareerButton", &MainM::unlockCareerButton);
  type.field("unlockSurvivalButton", &MainM::unlockSurvivalButton);
  type.field("unlockRecueButton", &MainM::unlockRecueButton);
  type.field("modeAudio", &MainM::modeAudio);
  type.field("mainAudio", &MainM::mainAudio);
  type.field("meshRenderers", &MainM::meshRenderers);
  // SelectedMode indexes this list with 0 or 1 without checking its size, so two entries are the
  // least it can work with.
  type.field("newMaterials", &MainM::newMaterials).minimum(2);
  type.field("modeNumber", &MainM::modeNumber);

  type.field("airplane", &MainM::airplane).minimum(1);
  type.field("helicopters", &MainM::helicopters).minimum(1);
  // The price lists run parallel to the model lists: entry i prices model i. A list may be longer
  // than its models, but not shorter.
  type.field("prices", &MainM::prices).atLeastAsMany("airplane");
  type.field("helicopterPrices", &MainM::helicopterPrices).atLeastAsMany("helicopters");
  type.field("priceText", &MainM::priceText);
  type.field("helicopterPriceText", &MainM::helicopterPriceText);
  type.field("currentAirplaneIndex", &MainM::currentAirplaneIndex);
  type.field("currentHelicopterIndex", &MainM::currentHelicopterIndex);
  type.field("selectButton", &MainM::selectButton);
  type.field("buyButton", &MainM::buyButton);
  type.field("tryAirplaneBtn", &MainM::tryAirplaneBtn);
  type.field("coinImage", &MainM::coinImage);
  type.field("doubleRewardedAirplaneBtn", &MainM::doubleRewardedAirplaneBtn);
  type.field("doubleRewardText", &MainM::doubleRewardText);
  type.field("helicopterSelectButton", &MainM::helicopterSelectButton);
  type.field("helicopterBuyButton", &MainM::helicopterBuyButton);
  type.field("tryHelicopterBtn", &MainM::tryHelicopterBtn);
  type.field("coinHelicopterImage", &MainM::coinHelicopterImage);
  type.field("doubleRewardedHelicopterBtn", &MainM::doubleRewardedHelicopterBtn);
  type.field("unlockAirplanesButton", &MainM::unlockAirplanesButton);
  type.field("unlockHelicoptersButton", &MainM::unlockHelicoptersButton);
  type.field("unlockAllAirplaneText", &MainM::unlockAllAirplaneText);
  type.field("unlockAllHelicopterText", &MainM::unlockAllHelicopterText);

  type.operation("SelectedMode", &MainM::SelectedMode);
  type.operation("ChangeAudioClip", &MainM::ChangeAudioClip);
  type.operation("LevelSelectionUnlock", &MainM::LevelSelectionUnlock);
  type.operation("LevelSelectionUnlockSurvival", &MainM::LevelSelectionUnlockSurvival);
  type.operation("LevelSelectionUnlockRescue", &MainM::LevelSelectionUnlockRescue);
  type.operation("Gameplay1", &MainM::Gameplay1);
  type.operation("Gameplay2", &MainM::Gameplay2);
  type.operation("Gameplay3", &MainM::Gameplay3);
  type.operation("InterstitialCall", &MainM::InterstitialCall);
  type.operation("Get500Coins", &MainM::Get500Coins);
  type.operation("UnlockAllCareerLevels", &MainM::UnlockAllCareerLevels);
  type.operation("UnlockAllSurvivalLevels", &MainM::UnlockAllSurvivalLevels);
  type.operation("UnlockAllRescueLevels", &MainM::UnlockAllRescueLevels);

  type.operation("ChangeAirplane", &MainM::ChangeAirplane);
  type.operation("ChangeHelicopter", &MainM::ChangeHelicopter);
  type.operation("NextMaterial", &MainM::NextMaterial);
  type.operation("PreviousMaterial", &MainM::PreviousMaterial);
  type.operation("NextHelicopterMaterial", &MainM::NextHelicopterMaterial);
  type.operation("PreviousHelicopterMaterial", &MainM::PreviousHelicopterMaterial);
  type.operation("SelectButton", &MainM::SelectButton);
  type.operation("SelectHelicopterButton", &MainM::SelectHelicopterButton);
  type.operation("BuyButton", &MainM::BuyButton);
  type.operation("BuyHelicopterButton", &MainM::BuyHelicopterButton);
  type.operation("TryAirplaneUnlock", &MainM::TryAirplaneUnlock);
  type.operation("TryHelicopterUnlock", &MainM::TryHelicopterUnlock);
  type.operation("TryDoubleAirplaneUnlock", &MainM::TryDoubleAirplaneUnlock);
  type.operation("UnlockAllAirplanes", &MainM::UnlockAllAirplanes);
  type.operation("UnlockAllHelicopters", &MainM::UnlockAllHelicopters);
}

void MainM::created() {
  instance.set(this);
  // Registering here, before initialise, makes the reward callbacks available as soon as the menu
  // exists.
  provideRewardTargets();
}

void MainM::destroyed() {
  instance.clear(this);
  // The registered callbacks capture this menu's pointer, so they must be withdrawn before the
  // object goes away.
  RewardTargets::of(world()).withdraw(*this);
}

// Ties each reward target to the method that applies it. A new rewarded offer needs an entry here
// as well as its request; the owner passed with each callback is what destroyed() later uses to
// withdraw them together.
void MainM::provideRewardTargets() {
  RewardTargets& targets = RewardTargets::of(world());
  targets.provide(RewardTarget::MenuAfterGet500Coins, *this, [this] { AfterGet500Coins(); });
  targets.provide(RewardTarget::MenuAfterTryAirplaneUnlock, *this,
                  [this] { AfterTryAirplaneUnlock(); });
  targets.provide(RewardTarget::MenuAfterTryDoubleAirplane, *this,
                  [this] { AfterTryDoubleAirplane(); });
  targets.provide(RewardTarget::MenuAfterTryHelicopterUnlock, *this,
                  [this] { AfterTryHelicopterUnlock(); });
  targets.provide(RewardTarget::MenuAfterUnlockAllAirplanes, *this,
                  [this] { AfterUnlockAllAirplanes(); });
  targets.provide(RewardTarget::MenuAfterUnlockAllHelicopters, *this,
                  [this] { AfterUnlockAllHelicopters(); });
  targets.provide(RewardTarget::MenuAfterUnlockAllCareerLevels, *this,
                  [this] { AfterUnlockAllCareerLevels(); });
  targets.provide(RewardTarget::MenuAfterUnlockAllSurvivalLevels, *this,
                  [this] { AfterUnlockAllSurvivalLevels(); });
  targets.provide(RewardTarget::MenuAfterUnlockAllRescueLevels, *this,
                  [this] { AfterUnlockAllRescueLevels(); });
}

void MainM::initialise() {
  Store& store = world().store();
  world().time().setTimeScale(1.0);
  showBalance(store.readInt(keys::kCoinCount));
  LevelSelectionUnlock();
  LevelSelectionUnlockSurvival();
  LevelSelectionUnlockRescue();
  // Index 0 of each kind is marked owned on every start, before the refreshes below read
  // ownership. It is also the index startCarousels falls back to, so a stored selection that fits
  // no model still ends on an owned aircraft.
  store.writeInt(keys::boughtAirplane(0), 1);
  store.writeInt(keys::boughtHelicopter(0), 1);
  // The carousels must have their indices before ChangeAirplane and ChangeHelicopter, which draw
  // whatever index is current.
  startCarousels();
  ChangeAirplane();
  ChangeHelicopter();
  // countTowardAll writes this flag as 1 when the second advert has been counted, so a used offer
  // stays hidden in later menus too.
  if (store.readInt(keys::kUnlockedAirplanes) == 1) setActive(unlockAirplanesButton, false);
  if (store.readInt(keys::kUnlockedHelicopters) == 1) setActive(unlockHelicoptersButton, false);
}

void MainM::showBalance(int balance) {
  if (Text* text = coinsText.get()) text->text = std::to_string(balance);
}

void MainM::SelectedMode(int mode) {
  // The mode is recorded even when it has no look of its own, because SelectButton reads it later
  // to choose a level grid. With mode 2, for example, modeNumber becomes 2 and the scenery keeps
  // its present materials.
  modeNumber = mode;
  if (mode != 0 && mode != 1) return;
  const Material& look = newMaterials[static_cast<std::size_t>(mode)];
  for (const Ref<MeshRenderer>& renderer : meshRenderers)
    if (MeshRenderer* r = renderer.get()) r->material = look;
}

void MainM::ChangeAudioClip(int num) {
  AudioSource* source = mainAudio.get();
  if (!source) return;
  // The negative check must come before the cast to an unsigned index below. A bad number leaves
  // the current clip playing and only writes a log line.
  if (num < 0 || num >= static_cast<int>(modeAudio.size())) {
    world().log().writef("The menu has no music {}; the music stays", num);
    return;
  }
  source->clip = modeAudio[static_cast<std::size_t>(num)];
  source->Play();
}

// Brings one grid in line with its counter. With five overlays and a counter of 0, the counter is
// first stored as 1; overlays 0 and 1 are then hidden and 2, 3 and 4 show. The offers are checked
// last, since the counter may just have changed.
void MainM::refreshGrid(std::string_view counterKey,
                        const std::vector<Ref<SceneObject>>& overlays) {
  Store& store = world().store();
  if (store.readInt(counterKey) == 0) store.writeInt(counterKey, 1);
  for (std::size_t i = 0; i < overlays.size(); ++i)
    setActive(overlays[i], static_cast<long long>(i) > store.readInt(counterKey));
  DisableButton();
}

void MainM::LevelSelectionUnlock() {
  refreshGrid(keys::kUnlocked, LockedBtn);
}

void MainM::LevelSelectionUnlockSurvival() {
  refreshGrid(keys::kUnlockedSurvival, LockedBtnSurvival);
}

void MainM::LevelSelectionUnlockRescue() {
  refreshGrid(keys::kUnlockedRecue, LockedBtnRescue);
}

// A mode's offer goes once every overlay of its grid is hidden; it never comes back.
void MainM::DisableButton() {
  // Checks all three modes on each call, whichever grid was refreshed. It only hides offers, so
  // repeated calls do no harm, and a mode whose counter rises later is caught by that grid's own
  // refresh.
  const Store& store = world().store();
  auto allOpen = [&store](std::string_view key, const std::vector<Ref<SceneObject>>& overlays) {
    // The last overlay has index size - 1 and is hidden once the counter reaches it: ten overlays
    // need a counter of 9. The size is made signed before the subtraction, so an empty grid gives
    // -1 instead of wrapping round, and a counter of 0 or more then counts as all open.
    return store.readInt(key) >= static_cast<long long>(overlays.size()) - 1;
  };
  if (allOpen(keys::kUnlocked, LockedBtn)) setActive(unlockCareerButton, false);
  if (allOpen(keys::kUnlockedSurvival, LockedBtnSurvival)) setActive(unlockSurvivalButton, false);
  if (allOpen(keys::kUnlockedRecue, LockedBtnRescue)) setActive(unlockRecueButton, false);
}

// Shared by the three modes, which differ only in the store key and the panel. The level index is
// written before the panel is shown, because the panel's bar leads on to the mode's scene and the
// choice has to be stored by then. Without a HomeScreen the adverts are skipped and the level
// still starts. The level is stored as given, with no check against the lock counters; the
// overlays are what keep locked levels out of reach.
void MainM::launch(std::string_view indexKey, int level, const Ref<SceneObject>& panel) {
  world().time().setTimeScale(1.0);
  world().store().writeInt(indexKey, level);
  setActive(panel, true);
  InterstitialCall();
  if (HomeScreen::instance) HomeScreen::instance->ShowMRecVisibility();
}

// Each mode keeps its own index key, so choosing a level in one leaves the last choice of the
// others untouched.
void MainM::Gameplay1(int level) {
  launch(keys::kCurrentLvlIndex, level, LoadingPanel);
}

void MainM::Gameplay2(int level2) {
  launch(keys::kCurrentLvlIndex2, level2, SurvivalLoadingPanel);
}

void MainM::Gameplay3(int level3) {
  launch(keys::kCurrentLvlIndex3, level3, rescueLoadingPanel);
}

void MainM::InterstitialCall() {
  if (HomeScreen::instance) HomeScreen::instance->ShowInterstitial();
}

// The string names the reward being asked for. With no HomeScreen the request is dropped silently
// and no counter changes, since the rewards are applied only in the After... methods.
void MainM::requestReward(std::string_view rewardType) {
  if (HomeScreen::instance) HomeScreen::instance->ShowRewardedAd(std::string(rewardType));
}

void MainM::Get500Coins() {
  requestReward("Get500Coins");
}

void MainM::AfterGet500Coins() {
  world().analytics().logEvent(events::kRewarded500Coins);
  // The text takes the value addToCounter returns, so the balance is not read from the store a
  // second time: 300 coins become 800 and "800" is shown.
  showBalance(addToCounter(world().store(), keys::kCoinCount, 500));
}

void MainM::UnlockAllCareerLevels() {
  requestReward("UnlockCareerLevels");
}

void MainM::UnlockAllSurvivalLevels() {
  requestReward("UnlockSurvivalLevels");
}

void MainM::UnlockAllRescueLevels() {
  requestReward("UnlockRescueLevels");
}

// Opens a whole grid by raising its counter to the number of overlays. With ten overlays the
// counter becomes 10, no index from 0 to 9 exceeds it, and the refresh hides them all;
// DisableButton, called from that refresh, then takes the mode's offer away because 10 is at least
// 9. The write must come before the refresh, which reads the counter back from the store.
void MainM::unlockAllLevels(std::string_view counterKey,
                            const std::vector<Ref<SceneObject>>& overlays, std::string_view event) {
  world().store().writeInt(counterKey, static_cast<int>(overlays.size()));
  refreshGrid(counterKey, overlays);
  world().analytics().logEvent(event);
}

// The counter key and the overlay list must belong to the same mode, since the list's size becomes
// the counter's new value.
void MainM::AfterUnlockAllCareerLevels() {
  unlockAllLevels(keys::kUnlocked, LockedBtn, events::kRewardedCareerLevelsUnlocked);
}

void MainM::AfterUnlockAllSurvivalLevels() {
  unlockAllLevels(keys::kUnlockedSurvival, LockedBtnSurvival,
                  events::kRewardedSurvivalLevelsUnlocked);
}

void MainM::AfterUnlockAllRescueLevels() {
  unlockAllLevels(keys::kUnlockedRecue, LockedBtnRescue, events::kRewardedRescueLevelsUnlocked);
}

}  // namespace aloft
