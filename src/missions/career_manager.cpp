/*
 * Sets up a Career level from the stored index and supplies the shared level flow with this
 * scene's objects. Initialisation shows one layout, loads its time into the Timer and, for the
 * grouped levels, starts an intro routine. That routine leads to the objective panel, then to the
 * start button, whose operation brings up the flight controls. The manager publishes itself while
 * it exists, so that the finish volume, the shared flow's users and the reward callbacks can reach
 * it.
 */
#include "missions/career_manager.h"

#include <fmt/format.h>

#include "missions/time_format.h"
#include "missions/timer.h"
#include "platform/analytics/analytics.h"
#include "platform/audio/audio.h"
#include "platform/core/game_speed.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/render/animator.h"
#include "platform/render/render_settings.h"
#include "platform/store/store.h"
#include "progress/counters.h"
#include "progress/keys.h"
#include "progress/player_sound.h"
#include "services/advert_manager.h"
#include "services/analytics_events.h"
#include "services/reward_targets.h"

namespace aloft {

void CareerManager::describe(TypeBuilder<CareerManager>& type) {
  type.field("LEVELS", &CareerManager::LEVELS).minimum(1);
  // Promo and Cutscene hold three entries because they are indexed by level index % 3.
  type.field("Promo", &CareerManager::Promo).count(3);
  type.field("Cutscene", &CareerManager::Cutscene).count(3);
  // initialise() uses entries 0 and 1.
  type.field("Skyboxes", &CareerManager::Skyboxes).minimum(2);
  // initialise() reads levelTime and LEVELS with the same index, so a valid level must have a time
  // as well.
  type.field("levelTime", &CareerManager::levelTime).atLeastAsMany("LEVELS");
  type.field("levelText", &CareerManager::levelText).required();
  type.field("cointextFail", &CareerManager::cointextFail).required();
  type.field("cointextWin", &CareerManager::cointextWin).required();
  type.field("WinPanel", &CareerManager::WinPanel).required();
  type.field("PausePanel", &CareerManager::PausePanel).required();
  type.field("FailPanel", &CareerManager::FailPanel).required();
  type.field("ObjPanel", &CareerManager::ObjPanel).required();
  type.field("timerBarChild", &CareerManager::timerBarChild).required();
  type.field("counting", &CareerManager::counting).required();
  type.field("doubleRewardBtn", &CareerManager::doubleRewardBtn).required();
  type.field("cf2", &CareerManager::cf2).required();
  type.field("coinBar", &CareerManager::coinBar).required();
  type.field("lvlbar", &CareerManager::lvlbar).required();
  type.field("Timerbar", &CareerManager::Timerbar).required();
  type.field("startEngineBtn", &CareerManager::startEngineBtn).required();
  type.field("audioInGame", &CareerManager::audioInGame).required();
  type.field("beforeWin", &CareerManager::beforeWin).required();
  type.field("winVictory", &CareerManager::winVictory).required();
  type.field("loseVictory", &CareerManager::loseVictory).required();
  type.field("pointing", &CareerManager::pointing).required();
  type.field("levelWinTimeText", &CareerManager::levelWinTimeText).required();
  type.field("levelFailTimeText", &CareerManager::levelFailTimeText).required();
  type.field("audioPop", &CareerManager::audioPop).required();
  type.field("excellentImage", &CareerManager::excellentImage).minimum(1);
  // Operations are registered by string, so renaming a method must leave its string as the scene
  // knows it.
  type.operation("StartEngine", &CareerManager::StartEngine);
  type.operation("GameWin", &CareerManager::GameWin);
  type.operation("GameFail", &CareerManager::GameFail);
  type.operation("DoubleCoins", &CareerManager::DoubleCoins);
  type.operation("AfterDoubleCoins", &CareerManager::AfterDoubleCoins);
  type.operation("SkipLevel", &CareerManager::SkipLevel);
  type.operation("AfterSkipLevel", &CareerManager::AfterSkipLevel);
  type.operation("NEXT", &CareerManager::NEXT);
  type.operation("RESTART", &CareerManager::RESTART);
  type.operation("MainMenu", &CareerManager::MainMenu);
  type.operation("PAUSE", &CareerManager::PAUSE);
  type.operation("RESUME", &CareerManager::RESUME);
  type.operation("Set1x", &CareerManager::Set1x);
  type.operation("Set2x", &CareerManager::Set2x);
  type.operation("Set3x", &CareerManager::Set3x);
  type.operation("ImageFunc", &CareerManager::ImageFunc);
}

// Publishes under two types: CareerManager for code that needs this mode, such as the finish
// volume, and ModeFlow for code that works with whichever mode is live. destroyed() has to undo
// each registration made here.
void CareerManager::created() {
  LiveBehaviours::of(world()).publish(*this);
  LiveBehaviours::of(world()).publish<ModeFlow>(*this);
  RewardTargets& targets = RewardTargets::of(world());
  // The callbacks capture this, so they must not outlive the manager; destroyed() withdraws them.
  targets.provide(RewardTarget::CareerAfterDoubleCoins, *this, [this] { AfterDoubleCoins(); });
  targets.provide(RewardTarget::CareerAfterSkipLevel, *this, [this] { AfterSkipLevel(); });
}

void CareerManager::destroyed() {
  LiveBehaviours::of(world()).withdraw(*this);
  LiveBehaviours::of(world()).withdraw<ModeFlow>(*this);
  RewardTargets::of(world()).withdraw(*this);
}

// Maps this scene's objects to the roles the shared flow knows, for example cf2 to the flight
// controls and beforeWin to the backdrop of the banners. The Parts are built anew on each call, so
// they follow the current fields.
ModeFlow::Parts CareerManager::parts() const {
  Parts p;
  p.levelCount = LEVELS.size();
  p.pausePanel = PausePanel;
  p.winPanel = WinPanel;
  p.failPanel = FailPanel;
  p.flightControls = cf2;
  p.bannerBackdrop = beforeWin;
  p.victoryBanner = winVictory;
  p.defeatBanner = loseVictory;
  p.music = audioInGame;
  p.timerBar = Timerbar;
  p.doubleCoinsButton = doubleRewardBtn;
  p.pauseHides = {audioInGame, coinBar, Timerbar, cf2};
  p.resumeShows = {cf2, coinBar, Timerbar};
  p.winPanelHides = {coinBar, Timerbar, cf2};
  p.failHides = {coinBar, Timerbar, cf2};
  p.winCoins = cointextWin;
  p.failCoins = cointextFail;
  p.failTime = levelFailTimeText;
  return p;
}

void CareerManager::initialise() {
  Store& store = world().store();
  restorePlayerVolume(world());
  GameSpeed::of(world()).normal();

  // Both end panels start out with the stored coin total.
  coins_ = store.readInt(keys::kCoinCount);
  setText(cointextFail, std::to_string(coins_));
  setText(cointextWin, std::to_string(coins_));

  const int i = store.readInt(keys::kCurrentLvlIndex);
  // The stored index counts from 0 and the label from 1: index 4 reads "Level 5".
  setText(levelText, fmt::format("Level {}", i + 1));
  // Everything below indexes lists with i, so this check must stay ahead of it; the label above is
  // set even for an index that has no level.
  if (!levelIndexIsValid(i)) return;

  // Hides the whole list first, so exactly the chosen layout shows whatever was left active in the
  // scene.
  for (const Ref<SceneObject>& level : LEVELS)
    setActive(level, false);
  setActive(LEVELS[i], true);

  // The Timer gets this level's seconds here, before the grouped levels hide its bar for the
  // intro.
  if (SceneObject* bar = Timerbar.get())
    if (Timer* timer = bar->component<Timer>()) timer->time = levelTime[i];

  // Index 4 is in group 4 % 3 = 1: sky 1, Promo[1] and the 12 s intro. Groups 1 and 2 share sky 1.
  // From index 15 on, the sky, the button, the music and the timer bar stay as the scene has them.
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

  withAds(world(), [](AdvertManager& ads) { ads.HideMRecVisibility(); });
}

// Brings back the music and the timer bar that initialise() hid for the intro.
void CareerManager::showReadyToStart() {
  setActive(audioInGame, true);
  setActive(Timerbar, true);
}

// START ENGINE comes up once the objective's panel is closed, so the two are never side by side.
Routine CareerManager::offerStartEngine() {
  // Looks once a frame. A panel hidden through its parent counts as closed, and a missing panel
  // ends the wait at once, so the button still appears.
  while (ObjPanel && ObjPanel->activeInHierarchy())
    co_await nextFrame();
  setActive(startEngineBtn, true);
}

// Intro of group 0, 10 s long unless skipped.
Routine CareerManager::promozeroFalsen() {
  co_await waitSecondsOrSkip(10.0);
  showReadyToStart();
  setActive(Promo[0], false);
  // The panel must be active before offerStartEngine() runs; otherwise its wait would end
  // immediately and the button would show beside the panel.
  setActive(ObjPanel, true);
  co_await offerStartEngine();
}

// Intro of group 1: the same steps as for group 0, after 12 s and with Promo[1].
Routine CareerManager::promooneFalsen() {
  co_await waitSecondsOrSkip(12.0);
  showReadyToStart();
  setActive(Promo[1], false);
  setActive(ObjPanel, true);
  co_await offerStartEngine();
}

// Intro of group 2: 6.5 s, and it also takes the counting object off the screen before the level
// is made ready.
Routine CareerManager::promooneFalsen3() {
  co_await waitSecondsOrSkip(6.5);
  setActive(counting, false);
  showReadyToStart();
  setActive(Promo[2], false);
  setActive(ObjPanel, true);
  co_await offerStartEngine();
}

void CareerManager::StartEngine() {
  if (SceneObject* button = startEngineBtn.get())
    if (Animator* animator = button->component<Animator>()) animator->SetTrigger("handleup");
  // The 0.8 s leave the button's "handleup" animation time to be seen, since StartEngineAfter()
  // hides the button. A button without an Animator still starts the engine.
  callAfter(0.8, [this] { StartEngineAfter(); });
}

// Shows the flight controls and bars together. timerBarChild is switched apart from Timerbar,
// which a grouped level already shows from the end of its intro.
void CareerManager::StartEngineAfter() {
  setActive(cf2, true);
  setActive(lvlbar, true);
  setActive(coinBar, true);
  setActive(timerBarChild, true);
  setActive(startEngineBtn, false);
}

// The values are matched to the fields of Screens by position, so their order must follow that
// type. LEVELS is passed by address: the result refers to this manager's own list and must not be
// used after the manager is gone.
ModeManager::Screens CareerManager::screens() const {
  return {keys::kCurrentLvlIndex,
          &LEVELS,
          ObjPanel,
          startEngineBtn,
          cf2,
          WinPanel,
          FailPanel,
          cointextWin};
}

void CareerManager::ImageFunc() {
  startRoutine(ImageOnOff());
}

// Shows one random praise image for a second, with the pop sound if there is one.
Routine CareerManager::ImageOnOff() {
  if (AudioSource* pop = audioPop.get()) pop->Play();
  const int k = world().random().range(0, static_cast<int>(excellentImage.size()));
  // Keeps the chosen image across the wait, so the one switched on is the one switched off. The
  // list needs at least one entry, as describe() demands.
  const Ref<SceneObject> image = excellentImage[k];
  setActive(image, true);
  co_await waitSeconds(1.0);
  setActive(image, false);
}

}  // namespace aloft
