/*
 * Runs a Survival level from set-up to its end panel. initialise picks layout, time, scenery and
 * intro from the stored level index, the intro routine then reveals the start button, and
 * StartEngine brings up the controls. GameWin and GameFail both pass through claimEnding before
 * starting a routine that leads to their panel. The level index is read from the store again at
 * each stage, and startingCoins changes meaning on a win, from opening balance to coins earned.
 * Rewarded adverts only get requested here; their effects arrive through the callbacks registered
 * in created.
 */
#include "missions/game_manager.h"

#include <fmt/format.h>

#include "missions/manager_calls.h"
#include "missions/time_format.h"
#include "missions/timer.h"
#include "platform/analytics/analytics.h"
#include "platform/audio/audio.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/render/animator.h"
#include "platform/render/render_settings.h"
#include "platform/store/store.h"
#include "progress/counters.h"
#include "progress/keys.h"
#include "progress/player_sound.h"
#include "services/analytics_events.h"
#include "services/reward_targets.h"

namespace aloft {

Instance<GameManager> GameManager::instance;

namespace {

// The level groups: indices 0, 4, 8, 12 are group A, 1, 5, 9, 13 group B, and so on.
struct LevelGroup {
  bool secondScenery;  // Environment1, else Environment0
  int sky;             // entry of Skyboxes
  int intro;           // entry of Promo
  bool introZero;      // promozeroFalsen, else promooneFalsen
};
// Chosen by level index modulo 4: index 6 gives row C, so Environment0, sky 3, intro 3 and
// promozeroFalsen. The last column must agree with the intro number, as promozeroFalsen hides
// intros 0 and 3 and promooneFalsen hides 1 and 2.
constexpr LevelGroup kGroups[4] = {
    {false, 0, 0, true},  // A
    {true, 1, 1, false},  // B
    {false, 3, 3, true},  // C
    {true, 2, 2, false},  // D
};

// Waited in game time, so a pause during the intro prolongs it.
constexpr double kIntroSeconds = 12.0;
// Waited in real time, so the win and fail banners last equally long at any time scale.
constexpr double kBannerSeconds = 3.2;

}  // namespace

// The counts declared here match the fixed indices used below: four intros, three cut scenes and
// four skies. levelTime needs at least as many entries as LEVELS, so one range check against
// LEVELS covers both.
void GameManager::describe(TypeBuilder<GameManager>& type) {
  type.field("LEVELS", &GameManager::LEVELS).minimum(1);
  type.field("Promo", &GameManager::Promo).count(4);
  type.field("CutScene", &GameManager::CutScene).count(3);
  type.field("Skyboxes", &GameManager::Skyboxes).count(4);
  type.field("levelTime", &GameManager::levelTime).atLeastAsMany("LEVELS");
  type.field("levelText", &GameManager::levelText).required();
  type.field("winVictory", &GameManager::winVictory).required();
  type.field("loseVictory", &GameManager::loseVictory).required();
  type.field("pointing", &GameManager::pointing).required();
  type.field("WinPanel", &GameManager::WinPanel).required();
  type.field("PausePanel", &GameManager::PausePanel).required();
  type.field("FailPanel", &GameManager::FailPanel).required();
  type.field("ObjPanel", &GameManager::ObjPanel).required();
  type.field("cf2", &GameManager::cf2).required();
  type.field("coinBar", &GameManager::coinBar).required();
  type.field("lvlbar", &GameManager::lvlbar).required();
  type.field("Timerbar", &GameManager::Timerbar).required();
  type.field("startEngineBtn", &GameManager::startEngineBtn).required();
  type.field("timerBarChild", &GameManager::timerBarChild).required();
  type.field("audioIngame", &GameManager::audioIngame).required();
  type.field("doubleRewardBtn", &GameManager::doubleRewardBtn).required();
  type.field("beforeWin", &GameManager::beforeWin).required();
  type.field("Environment0", &GameManager::Environment0).required();
  type.field("Environment1", &GameManager::Environment1).required();
  type.field("coinText", &GameManager::coinText).required();
  type.field("winCoinText", &GameManager::winCoinText).required();
  type.field("failCoinText", &GameManager::failCoinText).required();
  type.field("winTimeText", &GameManager::winTimeText).required();
  type.field("failTimeText", &GameManager::failTimeText).required();
  type.field("audioPop", &GameManager::audioPop).required();
  type.field("excellentImage", &GameManager::excellentImage).minimum(1);
  type.operation("StartEngine", &GameManager::StartEngine);
  type.operation("GameWin", &GameManager::GameWin);
  type.operation("GameFail", &GameManager::GameFail);
  type.operation("CallDoubleReward", &GameManager::CallDoubleReward);
  type.operation("AfterCallDoubleReward", &GameManager::AfterCallDoubleReward);
  type.operation("SkipLevel", &GameManager::SkipLevel);
  type.operation("AfterSkipLevel", &GameManager::AfterSkipLevel);
  type.operation("NEXT", &GameManager::NEXT);
  type.operation("RESTART", &GameManager::RESTART);
  type.operation("MainMenu", &GameManager::MainMenu);
  type.operation("PAUSE", &GameManager::PAUSE);
  type.operation("RESUME", &GameManager::RESUME);
  type.operation("Set1x", &GameManager::Set1x);
  type.operation("Set2x", &GameManager::Set2x);
  type.operation("Set3x", &GameManager::Set3x);
  type.operation("ImageFunc", &GameManager::ImageFunc);
}

void GameManager::created() {
  instance.set(this);
  // The callbacks capture this manager, so destroyed has to withdraw them; a reward arriving later
  // would otherwise call into a dead object.
  RewardTargets& targets = RewardTargets::of(world());
  targets.provide(RewardTarget::SurvivalAfterCallDoubleReward, *this,
                  [this] { AfterCallDoubleReward(); });
  targets.provide(RewardTarget::SurvivalAfterSkipLevel, *this, [this] { AfterSkipLevel(); });
}

void GameManager::destroyed() {
  instance.clear(this);
  RewardTargets::of(world()).withdraw(*this);
}

// Tells the shared ModeManager code which store key and objects belong to this mode. LEVELS is
// passed by pointer, so the result must not outlive the manager.
ModeManager::Screens GameManager::screens() const {
  return {keys::kCurrentLvlIndex2,
          &LEVELS,
          ObjPanel,
          startEngineBtn,
          cf2,
          WinPanel,
          FailPanel,
          winCoinText};
}

// A false result means the main menu has already been requested, so the caller must stop without
// using the index. With 16 levels, 15 passes and 16 does not.
bool GameManager::levelIndexIsValid(int index) {
  if (index >= 0 && index < static_cast<int>(LEVELS.size())) return true;
  // A stored index from outside the game, or one past the last level, has no layout here.
  world().log().writef(
      "Survival level index {} is outside the {} levels of this scene; going to the main menu",
      index, LEVELS.size());
  world().scenes().load("Mainmenu");
  return false;
}

// A missing bar or timer is shown as zero seconds.
std::string GameManager::timeDisplay() const {
  const Timer* timer = Timerbar ? Timerbar->component<Timer>() : nullptr;
  return formatMinutesSeconds(timer ? timer->timeSpent : 0.0f);
}

void GameManager::initialise() {
  Store& store = world().store();
  // PAUSE sets both the volume and the time scale to 0, and a level entered from that state would
  // start silent and frozen.
  restorePlayerVolume(world());
  world().time().setTimeScale(1.0);

  // Remembered so that ShowCutScene can work out what this level earned.
  startingCoins = store.readInt(keys::kCoinCount);

  const int i = store.readInt(keys::kCurrentLvlIndex2);
  // The sum is made in 64 bits because the index is not yet checked, and adding 1 to the largest
  // int would overflow.
  setText(levelText, fmt::format("Level {}", static_cast<std::int64_t>(i) + 1));
  // Must come before LEVELS and levelTime are indexed.
  if (!levelIndexIsValid(i)) return;

  for (const Ref<SceneObject>& level : LEVELS)
    setActive(level, false);
  setActive(LEVELS[i], true);

  if (SceneObject* bar = Timerbar.get())
    if (Timer* timer = bar->component<Timer>()) timer->time = levelTime[i];

  // Levels from kGroupedLevels on skip this block: they get no intro, and scenery, sky and
  // controls stay as the scene has them.
  if (i < kGroupedLevels) {
    const LevelGroup& group = kGroups[i % 4];
    setActive(group.secondScenery ? Environment1 : Environment0, true);
    renderSettings(world()).setSky(Skyboxes[group.sky]);
    setActive(Promo[group.intro], true);
    // The start button, in-game audio and timer stay hidden during the intro; introEnds shows them
    // again.
    setActive(startEngineBtn, false);
    setActive(audioIngame, false);
    setActive(Timerbar, false);
    startRoutine(group.introZero ? promozeroFalsen() : promooneFalsen());
  }

  withAds([](HomeScreen& ads) { ads.HideMRecVisibility(); });
}

// Not a coroutine itself: it returns the one made by introEnds, which does the waiting.
Routine GameManager::promozeroFalsen() {
  return introEnds(0, 3);
}

Routine GameManager::promooneFalsen() {
  return introEnds(1, 2);
}

// Each intro routine covers two of the intro sequences and hides both when it ends.
Routine GameManager::introEnds(int first, int second) {
  co_await waitSeconds(kIntroSeconds);
  setActive(startEngineBtn, true);
  setActive(audioIngame, true);
  setActive(Timerbar, true);
  setActive(Promo[first], false);
  setActive(Promo[second], false);
  setActive(ObjPanel, true);
}

// The button plays its handle animation for 0.8 seconds before StartEngineAfter replaces it with
// the flight controls and bars.
void GameManager::StartEngine() {
  if (SceneObject* button = startEngineBtn.get())
    if (Animator* animator = button->component<Animator>()) animator->SetTrigger("handleup");
  callAfter(0.8, [this] { StartEngineAfter(); });
}

void GameManager::StartEngineAfter() {
  setActive(cf2, true);
  setActive(lvlbar, true);
  setActive(coinBar, true);
  setActive(timerBarChild, true);
  setActive(startEngineBtn, false);
}

// A refused claim leaves everything untouched, so a repeated call cannot start a second cut scene
// or count the win twice.
void GameManager::GameWin() {
  if (!claimEnding()) return;
  // The cut scene is timed in game time, so any other scale would stretch, shorten or freeze it.
  world().time().setTimeScale(1.0);
  const int i = world().store().readInt(keys::kCurrentLvlIndex2);
  // The index comes fresh from the store, so it is checked again before use.
  if (i >= 0 && i < static_cast<int>(LEVELS.size())) setActive(LEVELS[i], false);
  world().analytics().logEvent(events::winSurvival(i));
  setActive(coinBar, false);
  setActive(Timerbar, false);
  setActive(lvlbar, false);
  setActive(cf2, false);
  startRoutine(ShowCutScene());
}

Routine GameManager::ShowCutScene() {
  // Odd levels get the short cut scene 1; the first level of each round of four gets cut
  // scene 0; the other even levels the long cut scene 2.
  const int i = world().store().readInt(keys::kCurrentLvlIndex2);
  const bool firstOfRound = i == 0 || i == 4 || i == 8 || i == 12;
  // Index 4 gives cut scene 0, index 5 gives 1 and index 6 gives 2.
  const int cut = i % 2 != 0 ? 1 : (firstOfRound ? 0 : 2);
  setActive(CutScene[cut], true);
  co_await waitSeconds(cut == 2 ? 8.5 : 4.0);

  setActive(beforeWin, true);
  setActive(winVictory, true);
  for (const Ref<SceneObject>& scene : CutScene)
    setActive(scene, false);
  setActive(lvlbar, false);
  co_await waitRealSeconds(kBannerSeconds);

  setActive(beforeWin, false);
  setActive(winVictory, false);
  withAds([](HomeScreen& ads) { ads.ShowMRecVisibility(); });
  Store& store = world().store();
  // From here on startingCoins holds the coins earned: a balance of 1200 at the start and 1450 now
  // gives 250. It is widened before the negation, since the smallest int has no positive
  // counterpart.
  startingCoins =
      saturatingAdd(store.readInt(keys::kCoinCount), -static_cast<std::int64_t>(startingCoins));
  setText(winCoinText, std::to_string(startingCoins));
  markWon();
  setText(winTimeText, timeDisplay());
  addToCounter(store, keys::kUnlockedSurvival, 1);
  setActive(WinPanel, true);
  setActive(audioIngame, false);
}

// Pays nothing by itself; the coins are added in AfterCallDoubleReward.
void GameManager::CallDoubleReward() {
  withAds([](HomeScreen& ads) { ads.ShowRewardedAd("SurvivalDoubleCoins"); });
}

// Relies on ShowCutScene having turned startingCoins into the level's earnings; before that it is
// the whole opening balance.
void GameManager::AfterCallDoubleReward() {
  payDoubleCoins(world(), *this, startingCoins, events::kRewardedDoubleCoinsSurvival, winCoinText,
                 doubleRewardBtn);
}

// Shares the claimEnding gate with GameWin, and unlike it leaves the level layout visible behind
// the banner.
void GameManager::GameFail() {
  if (!claimEnding()) return;
  world().time().setTimeScale(1.0);
  setActive(coinBar, false);
  setActive(Timerbar, false);
  setActive(lvlbar, false);
  setActive(cf2, false);
  startRoutine(failRoutine());
}

Routine GameManager::failRoutine() {
  setActive(beforeWin, true);
  setActive(loseVictory, true);
  co_await waitRealSeconds(kBannerSeconds);
  setActive(beforeWin, false);
  setActive(loseVictory, false);
  withAds([](HomeScreen& ads) { ads.ShowMRecVisibility(); });

  world().analytics().logEvent(
      events::failSurvival(world().store().readInt(keys::kCurrentLvlIndex2)));
  // Copies the text of the running coin display, or shows nothing if there is none; the win panel
  // computes its figure instead.
  setText(failCoinText, coinText ? coinText->text : std::string());
  setText(failTimeText, timeDisplay());
  setActive(FailPanel, true);
  // Freezes the level behind the panel. The scale returns to 1 in AfterSkipLevel or in the next
  // initialise.
  world().time().setTimeScale(0.0);
  setActive(audioIngame, false);
}

void GameManager::SkipLevel() {
  withAds([](HomeScreen& ads) {
    ads.ShowRewardedAd("SkipLevelSurvival");
    ads.HideMRecVisibility();
  });
}

// Unlocks and selects the following level without a win; the logged event carries the index of the
// level that was skipped.
void GameManager::AfterSkipLevel() {
  Store& store = world().store();
  world().time().setTimeScale(1.0);
  addToCounter(store, keys::kUnlockedSurvival, 1);
  const int index = store.readInt(keys::kCurrentLvlIndex2);
  const int n = saturatingAdd(index, 1);
  // Stored before the reload because initialise picks its level from this key. With 16 levels,
  // index 13 stores 14 and reloads, while index 14 stores 15 and goes to the menu.
  store.writeInt(keys::kCurrentLvlIndex2, n);
  world().analytics().logEvent(events::rewardedSkipLevelSurvival(index));
  // As the game has it: skipping the second-to-last level goes to the menu (NEXT tests n < L).
  if (static_cast<std::int64_t>(n) + 1 < static_cast<std::int64_t>(LEVELS.size()))
    world().scenes().reload();
  else
    world().scenes().load("Mainmenu");
}

void GameManager::NEXT() {
  goToNextLevel(world(), keys::kCurrentLvlIndex2, LEVELS.size());
}

void GameManager::RESTART() {
  restartLevel(world());
}

void GameManager::MainMenu() {
  leaveToMainMenu(world());
}

// The master volume is set directly and the stored sound choice is left alone, so the choice can
// be restored later.
void GameManager::PAUSE() {
  setActive(PausePanel, true);
  world().time().setTimeScale(0.0);
  world().audio().setMasterVolume(0.0f);
  // These three objects are the ones RESUME hands to resumeLevel; keep both lists alike, or a
  // control hidden here stays hidden.
  setActive(coinBar, false);
  setActive(Timerbar, false);
  setActive(cf2, false);
  withAds([](HomeScreen& ads) {
    ads.ShowMRecVisibility();
    ads.ShowInterstitial();
  });
}

void GameManager::RESUME() {
  resumeLevel(world(), PausePanel, {cf2, coinBar, Timerbar});
}

void GameManager::Set1x() {
  world().time().setTimeScale(1.0);
}

// Only requests the advert; the time scale is not changed here. Set3x works the same way.
void GameManager::Set2x() {
  withAds([](HomeScreen& ads) { ads.ShowRewardedAd("2xSpeed"); });
}

void GameManager::Set3x() {
  withAds([](HomeScreen& ads) { ads.ShowRewardedAd("3xSpeed"); });
}

void GameManager::ImageFunc() {
  startRoutine(ImageOnOff());
}

Routine GameManager::ImageOnOff() {
  if (AudioSource* pop = audioPop.get()) pop->Play();
  // Needs at least one image, which describe asks for; with three images, k must lie between 0 and
  // 2.
  const int k = world().random().range(0, static_cast<int>(excellentImage.size()));
  // The reference is kept across the wait so that the image shown is also the one hidden, even if
  // another run draws a different one meanwhile.
  const Ref<SceneObject> image = excellentImage[k];
  setActive(image, true);
  co_await waitSeconds(1.0);
  setActive(image, false);
}

}  // namespace aloft
