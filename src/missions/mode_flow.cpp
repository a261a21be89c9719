#include "missions/mode_flow.h"

#include "missions/time_format.h"
#include "missions/timer.h"
#include "platform/analytics/analytics.h"
#include "platform/audio/audio.h"
#include "platform/core/game_speed.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/store/store.h"
#include "progress/counters.h"
#include "progress/keys.h"
#include "progress/player_sound.h"

namespace aloft {

namespace {

constexpr double kBannerSeconds = 3.2;  // real seconds the victory or defeat banner shows

void setAllActive(const std::vector<Ref<SceneObject>>& parts, bool active) {
  for (const Ref<SceneObject>& part : parts)
    setActive(part, active);
}

}  // namespace

int ModeFlow::levelIndex() {
  return world().store().readInt(rules_.levelIndexKey);
}

bool ModeFlow::levelIndexIsValid(int index) {
  const std::size_t levels = parts().levelCount;
  if (index >= 0 && static_cast<std::size_t>(index) < levels) return true;
  // A stored index from outside the game, or one past the last level, has no layout here.
  world().log().writef(
      "{} level index {} is outside the {} levels of this scene; going to the main menu",
      rules_.name, index, levels);
  world().scenes().load("Mainmenu");
  return false;
}

const Timer* ModeFlow::levelTimer() const {
  const Parts p = parts();
  if (SceneObject* bar = p.timerBar.get())
    if (const Timer* timer = bar->component<Timer>()) return timer;
  return live<Timer>(world());
}

// ---- Pause, resume, speeds ----

void ModeFlow::pause() {
  const Parts p = parts();
  if (rules_.pauseIgnoredWhilePaused && showing(p.pausePanel)) return;
  // What the pause found comes back on resume where the mode keeps it: the player's speed, and
  // the flight controls only if they were showing (a pause in slow motion must not speed a cut
  // scene up or put the controls over it).
  speedBeforePause_ = GameSpeed::of(world()).scale();
  controlsBeforePause_ = showing(p.flightControls);
  setActive(p.pausePanel, true);
  world().audio().setMasterVolume(0.0f);
  GameSpeed::of(world()).stop();
  setAllActive(p.pauseHides, false);
  withAds(world(), [](AdvertManager& ads) {
    ads.ShowMRecVisibility();
    ads.ShowInterstitial();
  });
}

void ModeFlow::resume() {
  const Parts p = parts();
  if (rules_.pauseIgnoredWhilePaused && !showing(p.pausePanel)) return;
  withAds(world(), [](AdvertManager& ads) { ads.ShowInterstitial(); });
  setActive(p.pausePanel, false);
  restorePlayerVolume(world());
  if (rules_.resumeRestoresPausedState) {
    if (controlsBeforePause_) setActive(p.flightControls, true);
    GameSpeed::of(world()).resumeAt(speedBeforePause_);
  } else {
    GameSpeed::of(world()).normal();
    setAllActive(p.resumeShows, true);
  }
  withAds(world(), [](AdvertManager& ads) { ads.HideMRecVisibility(); });
}

void ModeFlow::playAtNormalSpeed() {
  GameSpeed::of(world()).normal();
}

void ModeFlow::askForSpeed(int times) {
  const char* advert = times == 3 ? "3xSpeed" : "2xSpeed";
  withAds(world(), [advert](AdvertManager& ads) { ads.ShowRewardedAd(advert); });
}

// ---- Skip, next, restart, menu ----

void ModeFlow::skip() {
  if (rules_.skipAdvert.empty()) {
    skipGranted();
    return;
  }
  const std::string advert(rules_.skipAdvert);
  withAds(world(), [&advert](AdvertManager& ads) {
    ads.ShowRewardedAd(advert);
    ads.HideMRecVisibility();
  });
}

void ModeFlow::skipGranted() {
  Store& store = world().store();
  GameSpeed::of(world()).normal();
  addToCounter(store, rules_.unlockCounterKey, 1);
  const int index = levelIndex();
  const int skippedTo = saturatingAdd(index, 1);
  store.writeInt(rules_.levelIndexKey, skippedTo);
  world().analytics().logEvent(rules_.skipEvent(index));
  // As the game has it, in Career and Survival skipping the second-to-last level goes to the
  // menu, while next plays the last one.
  const std::int64_t past =
      static_cast<std::int64_t>(skippedTo) + (rules_.skipFromSecondToLastToMenu ? 1 : 0);
  if (past < static_cast<std::int64_t>(parts().levelCount))
    world().scenes().reload();
  else
    world().scenes().load("Mainmenu");
}

void ModeFlow::next() {
  if (rules_.nextThroughLoadingPanel) {
    const Ref<SceneObject> loading = parts().loadingPanel;
    // The loading panel covers the win panel; a second tap must not advance the level twice.
    if (showing(loading)) return;
    GameSpeed::of(world()).normal();
    withAds(world(), [](AdvertManager& ads) { ads.ShowInterstitial(); });
    addToCounter(world().store(), rules_.levelIndexKey, 1);
    setActive(loading, true);
    return;
  }
  GameSpeed::of(world()).normal();
  withAds(world(), [](AdvertManager& ads) { ads.ShowInterstitial(); });
  const int n = addToCounter(world().store(), rules_.levelIndexKey, 1);
  if (n >= 0 && static_cast<std::size_t>(n) < parts().levelCount)
    world().scenes().reload();
  else
    world().scenes().load("Mainmenu");
  withAds(world(), [](AdvertManager& ads) { ads.HideMRecVisibility(); });
}

void ModeFlow::restart() {
  GameSpeed::of(world()).normal();
  withAds(world(), [](AdvertManager& ads) { ads.ShowInterstitial(); });
  world().scenes().reload();
  withAds(world(), [](AdvertManager& ads) { ads.HideMRecVisibility(); });
}

void ModeFlow::leaveToMenu() {
  // Otherwise the time scale is left for the menu to set.
  if (rules_.menuSetsNormalSpeed) GameSpeed::of(world()).normal();
  world().scenes().load("Mainmenu");
  withAds(world(), [](AdvertManager& ads) {
    ads.ShowInterstitial();
    ads.HideMRecVisibility();
  });
}

// ---- Double coins ----

void ModeFlow::askForDoubleCoins() {
  const std::string advert(rules_.doubleCoinsAdvert);
  const bool hideMRec = rules_.doubleCoinsHidesMRec;
  withAds(world(), [&advert, hideMRec](AdvertManager& ads) {
    ads.ShowRewardedAd(advert);
    if (hideMRec) ads.HideMRecVisibility();
  });
}

// Paid at most once per win, and only after the win has counted the level's coins: those are
// added to the balance again and the win panel shows the doubled amount.
void ModeFlow::doubleCoinsGranted() {
  if (!claimDoubleCoins()) {
    world().log().write("Double coins already paid for this win, or no win yet; not paid again");
    return;
  }
  const Parts p = parts();
  world().analytics().logEvent(rules_.doubleCoinsEvent);
  addToCounter(world().store(), keys::kCoinCount, coins_);
  coins_ = saturatingAdd(coins_, coins_);
  setText(p.winCoins, std::to_string(coins_));
  setActive(p.doubleCoinsButton, false);
}

// ---- Endings ----

Routine ModeFlow::banner(Ref<SceneObject> which) {
  const Ref<SceneObject> backdrop = parts().bannerBackdrop;
  setActive(backdrop, true);
  setActive(which, true);
  co_await waitRealSeconds(kBannerSeconds);
  setActive(backdrop, false);
  setActive(which, false);
}

void ModeFlow::win() {
  if (claimEnding()) winClaimed();
}

void ModeFlow::winClaimed() {
  const Parts p = parts();
  for (const Ref<AudioSource>& sound : p.endingStops)
    if (AudioSource* s = sound.get()) s->Stop();
  if (rules_.winLoggedAtOnce) world().analytics().logEvent(rules_.winEvent(levelIndex()));
  setAllActive(p.winHides, false);
  startWin();
}

void ModeFlow::startWin() {
  startRoutine(winEnding());
}

Routine ModeFlow::winEnding() {
  co_await banner(parts().victoryBanner);
  showWinPanel();
}

void ModeFlow::showWinPanel() {
  const Parts p = parts();
  Store& store = world().store();
  if (!rules_.winLoggedAtOnce) world().analytics().logEvent(rules_.winEvent(levelIndex()));
  coins_ = saturatingAdd(store.readInt(keys::kCoinCount), -static_cast<std::int64_t>(coins_));
  setText(p.winCoins, std::to_string(coins_));
  markWon();
  if (p.winTime) {
    const Timer* timer = levelTimer();
    setText(p.winTime, formatMinutesSeconds(timer ? timer->timeSpent : 0.0f));
  }
  addToCounter(store, rules_.unlockCounterKey, 1);
  setActive(p.winPanel, true);
  setAllActive(p.winPanelHides, false);
  setActive(p.music, false);
  if (rules_.winPanelStopsTime) GameSpeed::of(world()).stop();
  withAds(world(), [](AdvertManager& ads) { ads.ShowMRecVisibility(); });
}

void ModeFlow::GameFail() {
  if (!claimEnding()) return;
  const Parts p = parts();
  for (const Ref<AudioSource>& sound : p.endingStops)
    if (AudioSource* s = sound.get()) s->Stop();
  GameSpeed::of(world()).normal();
  setAllActive(p.failHides, false);
  startRoutine(failEnding());
}

Routine ModeFlow::failEnding() {
  co_await banner(parts().defeatBanner);
  const Parts p = parts();
  world().analytics().logEvent(rules_.failEvent(levelIndex()));
  setText(p.failCoins, p.flightCoins ? p.flightCoins->text
                                     : std::to_string(world().store().readInt(keys::kCoinCount)));
  if (p.failTime) {
    const Timer* timer = levelTimer();
    setText(p.failTime, formatMinutesSeconds(timer ? timer->timeSpent : 0.0f));
  }
  setActive(p.failPanel, true);
  GameSpeed::of(world()).stop();
  setActive(p.music, false);
  withAds(world(), [](AdvertManager& ads) { ads.ShowMRecVisibility(); });
}

}  // namespace aloft
