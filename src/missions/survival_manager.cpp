/*
 * Sets up a Survival level from the stored index and supplies the shared flow with the panels,
 * bars and texts it works on. initialise() picks the layout, the time and the group's look, then
 * starts one of two intro routines, which ends by offering the start button; StartEngine() then
 * brings up the flight controls after a short delay. A win reaches startWin(), which swaps the
 * layout for a cut scene and hands over to winEnding(). Long steps are routines, so they give
 * control back between frames.
 */
#include "missions/survival_manager.h"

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
#include "services/analytics_events.h"
#include "services/reward_targets.h"

namespace aloft {

namespace {

// The level groups: indices 0, 4, 8, 12 are group A, 1, 5, 9, 13 group B, and so on.
struct LevelGroup {
  bool secondScenery;  // Environment1, else Environment0
  int sky;             // entry of Skyboxes
  int intro;           // entry of Promo
  bool introZero;      // promozeroFalsen, else promooneFalsen
};
// Row = index % 4: index 6 takes row 2 (C), so Environment0, sky 3 and intro 3. introZero must
// match intro, because promozeroFalsen hides intros 0 and 3 and promooneFalsen hides 1 and 2; a
// mismatched row would leave its intro showing.
constexpr LevelGroup kGroups[4] = {
    {false, 0, 0, true},  // A
    {true, 1, 1, false},  // B
    {false, 3, 3, true},  // C
    {true, 2, 2, false},  // D
};

constexpr double kIntroSeconds = 12.0;

}  // namespace

// The counts declared here are what the code below indexes by without checking: kGroups reaches
// entry 3 of Promo and Skyboxes, ShowCutScene entry 2 of CutScene, and levelTime is read with an
// index checked against the levels.
void SurvivalManager::describe(TypeBuilder<SurvivalManager>& type) {
  type.field("LEVELS", &SurvivalManager::LEVELS).minimum(1);
  type.field("Promo", &SurvivalManager::Promo).count(4);
  type.field("CutScene", &SurvivalManager::CutScene).count(3);
  type.field("Skyboxes", &SurvivalManager::Skyboxes).count(4);
  type.field("levelTime", &SurvivalManager::levelTime).atLeastAsMany("LEVELS");
  type.field("levelText", &SurvivalManager::levelText).required();
  type.field("winVictory", &SurvivalManager::winVictory).required();
  type.field("loseVictory", &SurvivalManager::loseVictory).required();
  type.field("pointing", &SurvivalManager::pointing).required();
  type.field("WinPanel", &SurvivalManager::WinPanel).required();
  type.field("PausePanel", &SurvivalManager::PausePanel).required();
  type.field("FailPanel", &SurvivalManager::FailPanel).required();
  type.field("ObjPanel", &SurvivalManager::ObjPanel).required();
  type.field("cf2", &SurvivalManager::cf2).required();
  type.field("coinBar", &SurvivalManager::coinBar).required();
  type.field("lvlbar", &SurvivalManager::lvlbar).required();
  type.field("Timerbar", &SurvivalManager::Timerbar).required();
  type.field("startEngineBtn", &SurvivalManager::startEngineBtn).required();
  type.field("timerBarChild", &SurvivalManager::timerBarChild).required();
  type.field("audioIngame", &SurvivalManager::audioIngame).required();
  type.field("doubleRewardBtn", &SurvivalManager::doubleRewardBtn).required();
  type.field("beforeWin", &SurvivalManager::beforeWin).required();
  type.field("Environment0", &SurvivalManager::Environment0).required();
  type.field("Environment1", &SurvivalManager::Environment1).required();
  type.field("coinText", &SurvivalManager::coinText).required();
  type.field("winCoinText", &SurvivalManager::winCoinText).required();
  type.field("failCoinText", &SurvivalManager::failCoinText).required();
  type.field("winTimeText", &SurvivalManager::winTimeText).required();
  type.field("failTimeText", &SurvivalManager::failTimeText).required();
  type.field("audioPop", &SurvivalManager::audioPop).required();
  type.field("excellentImage", &SurvivalManager::excellentImage).minimum(1);
  type.operation("StartEngine", &SurvivalManager::StartEngine);
  type.operation("GameWin", &SurvivalManager::GameWin);
  type.operation("GameFail", &SurvivalManager::GameFail);
  type.operation("CallDoubleReward", &SurvivalManager::CallDoubleReward);
  type.operation("AfterCallDoubleReward", &SurvivalManager::AfterCallDoubleReward);
  type.operation("SkipLevel", &SurvivalManager::SkipLevel);
  type.operation("AfterSkipLevel", &SurvivalManager::AfterSkipLevel);
  type.operation("NEXT", &SurvivalManager::NEXT);
  type.operation("RESTART", &SurvivalManager::RESTART);
  type.operation("MainMenu", &SurvivalManager::MainMenu);
  type.operation("PAUSE", &SurvivalManager::PAUSE);
  type.operation("RESUME", &SurvivalManager::RESUME);
  type.operation("Set1x", &SurvivalManager::Set1x);
  type.operation("Set2x", &SurvivalManager::Set2x);
  type.operation("Set3x", &SurvivalManager::Set3x);
  type.operation("ImageFunc", &SurvivalManager::ImageFunc);
}

// Published under two types because lookups go by type: the finish volume asks for
// SurvivalManager, runningMode() for ModeFlow. destroyed() must withdraw both.
void SurvivalManager::created() {
  LiveBehaviours::of(world()).publish(*this);
  LiveBehaviours::of(world()).publish<ModeFlow>(*this);
  RewardTargets& targets = RewardTargets::of(world());
  // These callbacks capture this, so they must not outlive the manager; destroyed() withdraws
  // them.
  targets.provide(RewardTarget::SurvivalAfterCallDoubleReward, *this,
                  [this] { AfterCallDoubleReward(); });
  targets.provide(RewardTarget::SurvivalAfterSkipLevel, *this, [this] { AfterSkipLevel(); });
}

void SurvivalManager::destroyed() {
  LiveBehaviours::of(world()).withdraw(*this);
  LiveBehaviours::of(world()).withdraw<ModeFlow>(*this);
  RewardTargets::of(world()).withdraw(*this);
}

ModeManager::Screens SurvivalManager::screens() const {
  // Filled by position, so the order must follow the fields of Screens. &LEVELS points into this
  // manager, so the result must not be kept beyond its life.
  return {keys::kCurrentLvlIndex2,
          &LEVELS,
          ObjPanel,
          startEngineBtn,
          cf2,
          WinPanel,
          FailPanel,
          winCoinText};
}

ModeFlow::Parts SurvivalManager::parts() const {
  Parts p;
  p.levelCount = LEVELS.size();
  p.pausePanel = PausePanel;
  p.winPanel = WinPanel;
  p.failPanel = FailPanel;
  p.flightControls = cf2;
  p.bannerBackdrop = beforeWin;
  p.victoryBanner = winVictory;
  p.defeatBanner = loseVictory;
  p.music = audioIngame;
  p.timerBar = Timerbar;
  p.doubleCoinsButton = doubleRewardBtn;
  // Pausing leaves lvlbar alone, while both endings hide it too. resumeShows has to name the same
  // three objects, or one would stay hidden after a pause.
  p.pauseHides = {coinBar, Timerbar, cf2};
  p.resumeShows = {cf2, coinBar, Timerbar};
  p.winHides = {coinBar, Timerbar, lvlbar, cf2};
  p.failHides = {coinBar, Timerbar, lvlbar, cf2};
  p.winCoins = winCoinText;
  p.winTime = winTimeText;
  p.failCoins = failCoinText;
  p.flightCoins = coinText;
  p.failTime = failTimeText;
  return p;
}

void SurvivalManager::initialise() {
  Store& store = world().store();
  restorePlayerVolume(world());
  GameSpeed::of(world()).normal();

  coins_ = store.readInt(keys::kCoinCount);

  const int i = store.readInt(keys::kCurrentLvlIndex2);
  // Widened before adding 1, so even the largest stored int cannot overflow; index 0 reads "Level
  // 1". The label is written before the index is checked.
  setText(levelText, fmt::format("Level {}", static_cast<std::int64_t>(i) + 1));
  // LEVELS[i] and levelTime[i] below rely on this check.
  if (!levelIndexIsValid(i)) return;

  for (const Ref<SceneObject>& level : LEVELS)
    setActive(level, false);
  setActive(LEVELS[i], true);

  if (SceneObject* bar = Timerbar.get())
    if (Timer* timer = bar->component<Timer>()) timer->time = levelTime[i];

  // From index 16 on, no scenery, sky or intro is chosen here, and the start button and timer bar
  // are left as the scene has them.
  if (i < kGroupedLevels) {
    const LevelGroup& group = kGroups[i % 4];
    setActive(group.secondScenery ? Environment1 : Environment0, true);
    renderSettings(world()).setSky(Skyboxes[group.sky]);
    setActive(Promo[group.intro], true);
    setActive(startEngineBtn, false);
    setActive(audioIngame, false);
    // The Timer counts only while its bar is active, so hiding the bar keeps the intro from using
    // up level time.
    setActive(Timerbar, false);
    startRoutine(group.introZero ? promozeroFalsen() : promooneFalsen());
  }

  withAds(world(), [](AdvertManager& ads) { ads.HideMRecVisibility(); });
}

Routine SurvivalManager::promozeroFalsen() {
  return introEnds(0, 3);
}

Routine SurvivalManager::promooneFalsen() {
  return introEnds(1, 2);
}

// Each intro routine covers two of the intro sequences and hides both when it ends.
Routine SurvivalManager::introEnds(int first, int second) {
  co_await waitSecondsOrSkip(kIntroSeconds);
  setActive(audioIngame, true);
  // The countdown can run from here, so time spent reading the objective counts.
  setActive(Timerbar, true);
  // Only one of the pair was shown; hiding the other changes nothing.
  setActive(Promo[first], false);
  setActive(Promo[second], false);
  // The wait below looks once a frame; a missing panel counts as closed, so the start button still
  // appears.
  setActive(ObjPanel, true);
  // START ENGINE comes up once the objective's panel is closed, never beside it.
  while (ObjPanel && ObjPanel->activeInHierarchy())
    co_await nextFrame();
  setActive(startEngineBtn, true);
}

void SurvivalManager::StartEngine() {
  if (SceneObject* button = startEngineBtn.get())
    if (Animator* animator = button->component<Animator>()) animator->SetTrigger("handleup");
  // The button stays up for 0.8 s so that its "handleup" animation can be seen before
  // StartEngineAfter() hides it. A second call in that time only repeats the same switches.
  callAfter(0.8, [this] { StartEngineAfter(); });
}

void SurvivalManager::StartEngineAfter() {
  setActive(cf2, true);
  setActive(lvlbar, true);
  setActive(coinBar, true);
  setActive(timerBarChild, true);
  setActive(startEngineBtn, false);
}

void SurvivalManager::startWin() {
  GameSpeed::of(world()).normal();
  const int i = levelIndex();
  // Checked again because initialise() returns early on an invalid index without stopping the
  // manager.
  if (i >= 0 && i < static_cast<int>(LEVELS.size())) setActive(LEVELS[i], false);
  startRoutine(ShowCutScene());
}

Routine SurvivalManager::ShowCutScene() {
  // Odd levels get the short cut scene 1; the first level of each round of four gets cut
  // scene 0; the other even levels the long cut scene 2.
  const int i = levelIndex();
  // Index 5 is odd and gets cut 1, 8 gets cut 0, 6 gets cut 2. Index 16 also gets cut 2, since the
  // list ends at 12.
  const bool firstOfRound = i == 0 || i == 4 || i == 8 || i == 12;
  const int cut = i % 2 != 0 ? 1 : (firstOfRound ? 0 : 2);
  setActive(CutScene[cut], true);
  // Cut 2 runs for 8.5 s, the other two for 4 s, unless skipped.
  co_await waitSecondsOrSkip(cut == 2 ? 8.5 : 4.0);
  for (const Ref<SceneObject>& scene : CutScene)
    setActive(scene, false);
  setActive(lvlbar, false);
  // Awaited last, so the ending starts only after the cut scene is hidden.
  co_await winEnding();
}

void SurvivalManager::ImageFunc() {
  startRoutine(ImageOnOff());
}

Routine SurvivalManager::ImageOnOff() {
  if (AudioSource* pop = audioPop.get()) pop->Play();
  // Needs at least one image, which describe() asks for.
  const int k = world().random().range(0, static_cast<int>(excellentImage.size()));
  // Kept in the routine so that the image shown is the one hidden a second later. Calls may
  // overlap: if a second one picks the same image 0.5 s after the first, the first still hides it
  // at 1 s.
  const Ref<SceneObject> image = excellentImage[k];
  setActive(image, true);
  co_await waitSeconds(1.0);
  setActive(image, false);
}

}  // namespace aloft
