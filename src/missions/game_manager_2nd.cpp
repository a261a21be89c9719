/*
 * Runs one Career level from set-up to ending. initialise reads the stored level index and coin
 * count, shows one layout and, for the first 15 levels, starts an intro routine that later reveals
 * the start button; StartEngine then brings up the flight controls. A level ends through GameFail,
 * GameWin or the finish volume, which claims the ending itself and starts BeforeWinFunc directly.
 * getCoins ties the parts together: the opening balance until the win, the level's earnings after
 * it, and the sum that AfterDoubleCoins pays. Rewarded adverts are only requested here; the two
 * grants return through the callbacks set in created.
 */
#include "missions/game_manager_2nd.h"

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
#include "services/home_screen.h"
#include "services/reward_targets.h"

namespace aloft {

Instance<GameManager2nd> GameManager2nd::instance;

// The sizes asked for here are what the direct indexing below leans on: three Promo entries for i
// % 3, two skies, a levelTime for each layout, and at least one praise image to pick from. Lower a
// limit only together with the code that indexes the list.
void GameManager2nd::describe(TypeBuilder<GameManager2nd>& type) {
  type.field("LEVELS", &GameManager2nd::LEVELS).minimum(1);
  type.field("Promo", &GameManager2nd::Promo).count(3);
  type.field("Cutscene", &GameManager2nd::Cutscene).count(3);
  type.field("Skyboxes", &GameManager2nd::Skyboxes).minimum(2);
  type.field("levelTime", &GameManager2nd::levelTime).atLeastAsMany("LEVELS");
  type.field("levelText", &GameManager2nd::levelText).required();
  type.field("cointextFail", &GameManager2nd::cointextFail).required();
  type.field("cointextWin", &GameManager2nd::cointextWin).required();
  type.field("WinPanel", &GameManager2nd::WinPanel).required();
  type.field("PausePanel", &GameManager2nd::PausePanel).required();
  type.field("FailPanel", &GameManager2nd::FailPanel).required();
  type.field("ObjPanel", &GameManager2nd::ObjPanel).required();
  type.field("timerBarChild", &GameManager2nd::timerBarChild).required();
  type.field("counting", &GameManager2nd::counting).required();
  type.field("doubleRewardBtn", &GameManager2nd::doubleRewardBtn).required();
  type.field("cf2", &GameManager2nd::cf2).required();
  type.field("coinBar", &GameManager2nd::coinBar).required();
  type.field("lvlbar", &GameManager2nd::lvlbar).required();
  type.field("Timerbar", &GameManager2nd::Timerbar).required();
  type.field("startEngineBtn", &GameManager2nd::startEngineBtn).required();
  type.field("audioInGame", &GameManager2nd::audioInGame).required();
  type.field("beforeWin", &GameManager2nd::beforeWin).required();
  type.field("winVictory", &GameManager2nd::winVictory).required();
  type.field("loseVictory", &GameManager2nd::loseVictory).required();
  type.field("pointing", &GameManager2nd::pointing).required();
  type.field("levelWinTimeText", &GameManager2nd::levelWinTimeText).required();
  type.field("levelFailTimeText", &GameManager2nd::levelFailTimeText).required();
  type.field("audioPop", &GameManager2nd::audioPop).required();
  type.field("excellentImage", &GameManager2nd::excellentImage).minimum(1);
  type.operation("StartEngine", &GameManager2nd::StartEngine);
  type.operation("GameWin", &GameManager2nd::GameWin);
  type.operation("GameFail", &GameManager2nd::GameFail);
  type.operation("DoubleCoins", &GameManager2nd::DoubleCoins);
  type.operation("AfterDoubleCoins", &GameManager2nd::AfterDoubleCoins);
  type.operation("SkipLevel", &GameManager2nd::SkipLevel);
  type.operation("AfterSkipLevel", &GameManager2nd::AfterSkipLevel);
  type.operation("NEXT", &GameManager2nd::NEXT);
  type.operation("RESTART", &GameManager2nd::RESTART);
  type.operation("MainMenu", &GameManager2nd::MainMenu);
  type.operation("PAUSE", &GameManager2nd::PAUSE);
  type.operation("RESUME", &GameManager2nd::RESUME);
  type.operation("Set1x", &GameManager2nd::Set1x);
  type.operation("Set2x", &GameManager2nd::Set2x);
  type.operation("Set3x", &GameManager2nd::Set3x);
  type.operation("ImageFunc", &GameManager2nd::ImageFunc);
}

// Both callbacks capture this, so destroyed has to withdraw them; otherwise a reward arriving
// later would call into a dead manager.
void GameManager2nd::created() {
  instance.set(this);
  RewardTargets& targets = RewardTargets::of(world());
  targets.provide(RewardTarget::CareerAfterDoubleCoins, *this, [this] { AfterDoubleCoins(); });
  targets.provide(RewardTarget::CareerAfterSkipLevel, *this, [this] { AfterSkipLevel(); });
}

void GameManager2nd::destroyed() {
  instance.clear(this);
  RewardTargets::of(world()).withdraw(*this);
}

// A false result has already asked for the menu, so the caller must simply return and index
// nothing. With 20 layouts, 0 to 19 pass while -1 and 20 are refused.
bool GameManager2nd::levelIndexIsValid(int index) {
  if (index >= 0 && index < static_cast<int>(LEVELS.size())) return true;
  // A stored index from outside the game, or one past the last level, has no layout here.
  world().log().writef(
      "Career level index {} is outside the {} levels of this scene; going to the main menu", index,
      LEVELS.size());
  world().scenes().load("Mainmenu");
  return false;
}

void GameManager2nd::initialise() {
  Store& store = world().store();
  restorePlayerVolume(world());
  // Clears a speed left from earlier play, such as the 0 set by PAUSE or failRoutine.
  world().time().setTimeScale(1.0);

  // The opening balance has to be taken before play starts, since BeforeWinFunc subtracts it to
  // find the earnings.
  getCoins = store.readInt(keys::kCoinCount);
  setText(cointextFail, std::to_string(getCoins));
  setText(cointextWin, std::to_string(getCoins));

  // The stored index counts from zero: 4 is shown as "Level 5".
  const int i = store.readInt(keys::kCurrentLvlIndex);
  setText(levelText, fmt::format("Level {}", i + 1));
  if (!levelIndexIsValid(i)) return;

  // All layouts are hidden first, so one left active in the scene cannot show beside the chosen
  // one.
  for (const Ref<SceneObject>& level : LEVELS)
    setActive(level, false);
  setActive(LEVELS[i], true);

  if (SceneObject* bar = Timerbar.get())
    if (Timer* timer = bar->component<Timer>()) timer->time = levelTime[i];

  // Index 7 gives group 1: the second sky, Promo[1] and the 12 s routine. Groups 1 and 2 share
  // that sky. From index 15 on none of this runs, so the button, sound and timer bar stay as the
  // scene has them.
  if (i < kGroupedLevels) {
    const int group = i % 3;
    renderSettings(world()).setSky(Skyboxes[group == 0 ? 0 : 1]);
    setActive(Promo[group], true);
    setActive(startEngineBtn, false);
    setActive(audioInGame, false);
    setActive(Timerbar, false);
    if (group == 0) startRoutine(promozeroFalsen());
    if (group == 1) startRoutine(promooneFalsen());
    if (group == 2) startRoutine(promooneFalsen3());
  }

  withAds([](HomeScreen& ads) { ads.HideMRecVisibility(); });
}

// Undoes the three hides made in initialise once an intro's wait is over.
void GameManager2nd::showReadyToStart() {
  setActive(startEngineBtn, true);
  setActive(audioInGame, true);
  setActive(Timerbar, true);
}

// Each intro routine has its own wait, 10, 12 or 6.5 s, and hides only its own Promo entry, so the
// group test in initialise and the index used here must agree.
Routine GameManager2nd::promozeroFalsen() {
  co_await waitSeconds(10.0);
  showReadyToStart();
  setActive(Promo[0], false);
  setActive(ObjPanel, true);
}

Routine GameManager2nd::promooneFalsen() {
  co_await waitSeconds(12.0);
  showReadyToStart();
  setActive(Promo[1], false);
  setActive(ObjPanel, true);
}

// Differs from the other two intros in hiding counting as well, before the start button appears.
Routine GameManager2nd::promooneFalsen3() {
  co_await waitSeconds(6.5);
  setActive(counting, false);
  showReadyToStart();
  setActive(Promo[2], false);
  setActive(ObjPanel, true);
}

// The button stays for 0.8 s after the trigger so its animation has time to show; StartEngineAfter
// then hides it. Without an Animator the flight controls still come up.
void GameManager2nd::StartEngine() {
  if (SceneObject* button = startEngineBtn.get())
    if (Animator* animator = button->component<Animator>()) animator->SetTrigger("handleup");
  callAfter(0.8, [this] { StartEngineAfter(); });
}

void GameManager2nd::StartEngineAfter() {
  setActive(cf2, true);
  setActive(lvlbar, true);
  setActive(coinBar, true);
  setActive(timerBarChild, true);
  setActive(startEngineBtn, false);
}

// The values fill Screens by position, so their order must match the struct's fields. LEVELS goes
// out as a pointer, usable only while this manager exists.
ModeManager::Screens GameManager2nd::screens() const {
  return {keys::kCurrentLvlIndex,
          &LEVELS,
          ObjPanel,
          startEngineBtn,
          cf2,
          WinPanel,
          FailPanel,
          cointextWin};
}

// A caller that has already claimed the ending must start BeforeWinFunc instead, as a second claim
// returns false and no win would start.
void GameManager2nd::GameWin() {
  if (!claimEnding()) return;
  startRoutine(BeforeWinFunc());
}

// Expects the ending to be claimed already, because it must run once: with 500 coins at set-up and
// 620 now, getCoins becomes 120, and another run would turn it into 500.
Routine GameManager2nd::BeforeWinFunc() {
  setActive(beforeWin, true);
  setActive(winVictory, true);
  // Real seconds keep the banner up for 3.2 s whatever the time scale.
  co_await waitRealSeconds(3.2);
  setActive(beforeWin, false);
  setActive(winVictory, false);

  Store& store = world().store();
  // The stored index still names the level just won; NEXT moves it on later.
  world().analytics().logEvent(events::winCareer(store.readInt(keys::kCurrentLvlIndex)));
  // The opening balance is widened to 64 bits before the minus sign, because negating the lowest
  // int would overflow.
  getCoins = saturatingAdd(store.readInt(keys::kCoinCount), -static_cast<std::int64_t>(getCoins));
  setText(cointextWin, std::to_string(getCoins));
  // Has to follow the subtraction: from here AfterDoubleCoins may pay out getCoins, which until
  // then held the whole opening balance.
  markWon();
  addToCounter(store, keys::kUnlocked, 1);

  setActive(WinPanel, true);
  setActive(coinBar, false);
  setActive(Timerbar, false);
  setActive(cf2, false);
  setActive(audioInGame, false);
  withAds([](HomeScreen& ads) { ads.ShowMRecVisibility(); });
}

// Pays nothing itself; the grant comes back through AfterDoubleCoins. With no ad manager running,
// the press has no effect.
void GameManager2nd::DoubleCoins() {
  withAds([](HomeScreen& ads) {
    ads.ShowRewardedAd("CareerDoubleCoins");
    ads.HideMRecVisibility();
  });
}

// getCoins is passed by reference and comes back doubled, so coinsAtStartOrEarned reports 240
// after a win of 120.
void GameManager2nd::AfterDoubleCoins() {
  payDoubleCoins(world(), *this, getCoins, events::kRewardedDoubleCoinsCareer, cointextWin,
                 doubleRewardBtn);
}

void GameManager2nd::GameFail() {
  if (!claimEnding()) return;
  // Ends a 2x or 3x flight at once instead of letting it run on behind the banner.
  world().time().setTimeScale(1.0);
  setActive(coinBar, false);
  setActive(Timerbar, false);
  setActive(cf2, false);
  startRoutine(failRoutine());
}

Routine GameManager2nd::failRoutine() {
  setActive(beforeWin, true);
  setActive(loseVictory, true);
  co_await waitRealSeconds(3.2);
  setActive(beforeWin, false);
  setActive(loseVictory, false);

  Store& store = world().store();
  world().analytics().logEvent(events::failCareer(store.readInt(keys::kCurrentLvlIndex)));
  setText(cointextFail, std::to_string(store.readInt(keys::kCoinCount)));
  if (Timer* timer = Timer::instance.get())
    setText(levelFailTimeText, formatMinutesSeconds(timer->timeSpent));

  setActive(FailPanel, true);
  // Time stops only after the banner has gone and the texts are filled. NEXT, RESTART and
  // AfterSkipLevel set the scale back to 1 before they load a scene.
  world().time().setTimeScale(0.0);
  setActive(audioInGame, false);
  withAds([](HomeScreen& ads) { ads.ShowMRecVisibility(); });
}

void GameManager2nd::SkipLevel() {
  withAds([](HomeScreen& ads) {
    ads.ShowRewardedAd("SkipLevelCareer");
    ads.HideMRecVisibility();
  });
}

void GameManager2nd::AfterSkipLevel() {
  Store& store = world().store();
  addToCounter(store, keys::kUnlocked, 1);
  world().time().setTimeScale(1.0);
  const int index = store.readInt(keys::kCurrentLvlIndex);
  // The new index is saved before a scene loads, because initialise reads it back from the store.
  // Skipping index 4 logs 4 and stores 5; at the top of the int range saturatingAdd holds the
  // value instead of wrapping.
  const int n = saturatingAdd(index, 1);
  world().analytics().logEvent(events::rewardedSkipLevelCareer(index));
  store.writeInt(keys::kCurrentLvlIndex, n);
  if (static_cast<std::int64_t>(n) + 1 < static_cast<std::int64_t>(LEVELS.size()))
    world().scenes().reload();
  else
    world().scenes().load("Mainmenu");
}

void GameManager2nd::NEXT() {
  goToNextLevel(world(), keys::kCurrentLvlIndex, LEVELS.size());
}

void GameManager2nd::RESTART() {
  restartLevel(world());
}

void GameManager2nd::MainMenu() {
  leaveToMainMenu(world());
}

// Freezes and mutes without saving the earlier speed or volume: RESUME goes back to speed 1, even
// from 2x or 3x, and takes the volume from the player's setting.
void GameManager2nd::PAUSE() {
  setActive(PausePanel, true);
  world().audio().setMasterVolume(0.0f);
  world().time().setTimeScale(0.0);
  setActive(audioInGame, false);
  setActive(coinBar, false);
  setActive(Timerbar, false);
  setActive(cf2, false);
  withAds([](HomeScreen& ads) {
    ads.ShowMRecVisibility();
    ads.ShowInterstitial();
  });
}

void GameManager2nd::RESUME() {
  resumeLevel(world(), PausePanel, {cf2, coinBar, Timerbar});
}

void GameManager2nd::Set1x() {
  world().time().setTimeScale(1.0);
}

// Only asks for the advert; the time scale is not touched here.
void GameManager2nd::Set2x() {
  withAds([](HomeScreen& ads) { ads.ShowRewardedAd("2xSpeed"); });
}

void GameManager2nd::Set3x() {
  withAds([](HomeScreen& ads) { ads.ShowRewardedAd("3xSpeed"); });
}

void GameManager2nd::ImageFunc() {
  startRoutine(ImageOnOff());
}

Routine GameManager2nd::ImageOnOff() {
  if (AudioSource* pop = audioPop.get()) pop->Play();
  const int k = world().random().range(0, static_cast<int>(excellentImage.size()));
  // Keeping the chosen Ref across the wait means the picture hidden is the one that was shown,
  // even if another praise starts meanwhile.
  const Ref<SceneObject> image = excellentImage[k];
  setActive(image, true);
  co_await waitSeconds(1.0);
  setActive(image, false);
}

}  // namespace aloft
