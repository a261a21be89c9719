/*
 * Runs a Rescue level from set-up to its ending, adding a promo, an engine-start countdown and a
 * win cut scene to the steps of ModeFlow. initialise() reads the stored index and prepares the
 * texts, spawn, time and sky. OkButton() then plays the promo and brings in the level and
 * helicopter, and StartHelicopter() counts down and hands over the controls. A win arrives through
 * startWin(), whose cut scene ends in winEnding(). These steps share currentLevel, which
 * initialise() must have set and checked before it indexes the per-level lists.
 */
#include "missions/rescue_manager.h"

#include <fmt/format.h>

#include "missions/helicopter_select.h"
#include "missions/time_format.h"
#include "missions/timer.h"
#include "platform/analytics/analytics.h"
#include "platform/audio/audio.h"
#include "platform/core/game_speed.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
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

namespace {

// Switches the whole object that carries the text, where setText() changes only its characters; an
// unset text is skipped.
void setTextActive(const Ref<Text>& text, bool active) {
  if (Text* t = text.get()) t->object().setActive(active);
}

}  // namespace

void RescueManager::describe(TypeBuilder<RescueManager>& type) {
  using M = RescueManager;
  type.field("startEngine", &M::startEngine).required();
  type.field("cf2Panel", &M::cf2Panel).required();
  type.field("objectivePanel", &M::objectivePanel).required();
  type.field("winPanel", &M::winPanel).required();
  type.field("losePanel", &M::losePanel).required();
  type.field("pausePanel", &M::pausePanel).required();
  type.field("promoBottomBar", &M::promoBottomBar).required();
  type.field("Timerbar", &M::Timerbar).required();
  type.field("startEngineButton", &M::startEngineButton).required();
  type.field("containerAirplane", &M::containerAirplane).required();
  type.field("doubleRewardBtn", &M::doubleRewardBtn).required();
  type.field("beforeWin", &M::beforeWin).required();
  type.field("loadingPanel", &M::loadingPanel).required();
  // One entry per level in every per-level list, checked when the scene is read.
  type.field("levels", &M::levels).minimum(1);
  // The equal lengths asked for here let the code index promo, cutScene, sp, levelTime and
  // objectives with currentLevel after checking it against levels alone. A new per-level list
  // needs the same constraint.
  type.field("promo", &M::promo).required().asManyAs("levels");
  type.field("cutScene", &M::cutScene).required().asManyAs("levels");
  type.field("sp", &M::sp).required().asManyAs("levels");
  type.field("levelTime", &M::levelTime).required().asManyAs("levels");
  type.field("objectives", &M::objectives).required().asManyAs("levels");
  type.field("objectiveText", &M::objectiveText).required();
  type.field("promoText", &M::promoText).required();
  type.field("countingText", &M::countingText).required();
  type.field("levelTimeWinText", &M::levelTimeWinText).required();
  type.field("cointextFail", &M::cointextFail).required();
  type.field("levelFailTimeText", &M::levelFailTimeText).required();
  type.field("cointextWin", &M::cointextWin).required();
  type.field("levelText", &M::levelText).required();
  type.field("snowParticle", &M::snowParticle).required();
  type.field("winVictory", &M::winVictory).required();
  type.field("loseVictory", &M::loseVictory).required();
  // applyLevelLook() reads entries 0 to 2 with no check of its own, so it relies on this count.
  type.field("skyBoxes", &M::skyBoxes).count(3).required();
  type.field("autoCam", &M::autoCam).required();
  type.field("fireSound", &M::fireSound).required();
  type.field("bgSound", &M::bgSound).required();
  type.field("helicopter", &M::helicopter).required();
  type.operation("OkButton", &M::OkButton);
  type.operation("StartHelicopter", &M::StartHelicopter);
  type.operation("PauseGame", &M::PauseGame);
  type.operation("ResumeGame", &M::ResumeGame);
  type.operation("WinGame", &M::WinGame);
  type.operation("GameFail", &M::GameFail);
  type.operation("DoubleCoins", &M::DoubleCoins);
  type.operation("AfterDoubleCoins", &M::AfterDoubleCoins);
  type.operation("SkipLevel", &M::SkipLevel);
  type.operation("StartFireSound", &M::StartFireSound);
  type.operation("NEXT", &M::NEXT);
  type.operation("LoadSceneFunction", &M::LoadSceneFunction);
  type.operation("Restart", &M::Restart);
  type.operation("MainMenu", &M::MainMenu);
  type.operation("Set1x", &M::Set1x);
  type.operation("Set2x", &M::Set2x);
  type.operation("Set3x", &M::Set3x);
}

// Published under two types: live<RescueManager>() serves callers that need this mode, such as
// RescueFinish, and the ModeFlow entry serves callers that work with any mode. The reward callback
// captures this, so it may not outlive the manager.
void RescueManager::created() {
  LiveBehaviours::of(world()).publish(*this);
  LiveBehaviours::of(world()).publish<ModeFlow>(*this);
  RewardTargets::of(world()).provide(RewardTarget::RescueAfterDoubleCoins, *this,
                                     [this] { AfterDoubleCoins(); });
}

// Mirrors created() entry by entry; one left behind would lead later lookups or a late reward to a
// destroyed manager.
void RescueManager::destroyed() {
  LiveBehaviours::of(world()).withdraw(*this);
  LiveBehaviours::of(world()).withdraw<ModeFlow>(*this);
  RewardTargets::of(world()).withdraw(*this);
}

// The values are matched to the fields of Screens by position, so their order must follow that
// struct; several neighbours share a type, and a swap would still compile. The levels pointer
// refers to the member itself and is good only while this manager lives.
ModeManager::Screens RescueManager::screens() const {
  return {keys::kCurrentLvlIndex3,
          &levels,
          objectivePanel,
          startEngineButton,
          cf2Panel,
          winPanel,
          losePanel,
          cointextWin};
}

// With a HelicopterSelect on the group, its selection is the answer even when that is null;
// without one, the group itself is the aircraft.
SceneObject* RescueManager::flownHelicopter() const {
  SceneObject* group = helicopter.get();
  if (!group) return nullptr;
  if (const HelicopterSelect* choice = group->component<HelicopterSelect>())
    return choice->selected();
  return group;
}

Rigidbody* RescueManager::helicopterBody() const {
  SceneObject* flown = flownHelicopter();
  return flown ? flown->component<Rigidbody>() : nullptr;
}

// Built anew on each call, so it reflects the fields as they are then. Parts left unset here are
// skipped by the shared steps: with no flightCoins, for example, the fail panel shows the stored
// coin balance.
ModeFlow::Parts RescueManager::parts() const {
  Parts p;
  p.levelCount = levels.size();
  p.pausePanel = pausePanel;
  p.winPanel = winPanel;
  p.failPanel = losePanel;
  p.loadingPanel = loadingPanel;
  p.flightControls = cf2Panel;
  p.bannerBackdrop = beforeWin;
  p.victoryBanner = winVictory;
  p.defeatBanner = loseVictory;
  p.timerBar = Timerbar;
  p.doubleCoinsButton = doubleRewardBtn;
  p.pauseHides = {cf2Panel};
  p.winHides = {cf2Panel};
  // The timer bar goes on a fail only; the win list above leaves it showing.
  p.failHides = {cf2Panel, Timerbar};
  p.endingStops = {bgSound, fireSound};
  p.winCoins = cointextWin;
  p.failCoins = cointextFail;
  p.failTime = levelFailTimeText;
  return p;
}

void RescueManager::initialise() {
  // The time scale is left as the loading panel set it. The volume is the player's: a level
  // never starts silent because a pause muted the game before a restart, nor loud when muted.
  restorePlayerVolume(world());
  Store& store = world().store();
  currentLevel = store.readInt(keys::kCurrentLvlIndex3);
  // The stored index counts from 0 and the label from 1, so index 0 reads "Mission 1".
  setText(levelText, fmt::format("Mission {}", saturatingAdd(currentLevel, 1)));
  // Has to come before the first per-level lookup: a bad index would read past the lists, and the
  // scene is already leaving for the menu.
  if (!levelIndexIsValid(currentLevel)) return;

  setText(objectiveText, objectives[currentLevel]);
  setText(promoText, objectives[currentLevel]);
  if (SceneObject* spawn = sp[currentLevel].get())
    if (SceneObject* group = helicopter.get()) {
      group->transform().setPosition(spawn->transform().position());
      group->transform().setRotation(spawn->transform().rotation());
    }
  setActive(objectivePanel, true);
  if (SceneObject* bar = Timerbar.get())
    if (Timer* timer = bar->component<Timer>()) timer->time = levelTime[currentLevel];
  // Holds the starting balance until the win, when showWinPanel() subtracts it from the new one:
  // 100 here and 130 then gives 30 coins earned.
  coins_ = store.readInt(keys::kCoinCount);
  applyLevelLook(currentLevel);
}

// The sky repeats every three levels only up to index 7. Index 8 falls to the default although 8 %
// 3 is 2, so the cases can't be folded into a remainder.
void RescueManager::applyLevelLook(int index) {
  switch (index) {
    case 0:
    case 3:
    case 6:
    case 9:
      setActive(snowParticle, true);
      renderSettings(world()).setSky(skyBoxes[0]);
      break;
    case 1:
    case 4:
    case 7:
      renderSettings(world()).setSky(skyBoxes[1]);
      break;
    case 2:
    case 5:
      renderSettings(world()).setSky(skyBoxes[2]);
      break;
    default:  // index 8 and beyond keep the scene's own sky
      break;
  }
}

void RescueManager::OkButton() {
  setActive(objectivePanel, false);
  setActive(promo[currentLevel], true);
  setActive(promoBottomBar, true);
  startRoutine(PromoCall());
}

// The level and helicopter stay off until the promo ends or is skipped, and normal speed is back
// before they appear, so the slow motion doesn't carry into the flight.
Routine RescueManager::PromoCall() {
  GameSpeed::of(world()).slowMotion(0.5);
  co_await waitSecondsOrSkip(6.0);
  GameSpeed::of(world()).normal();
  setActive(promo[currentLevel], false);
  setActive(promoBottomBar, false);
  setActive(levels[currentLevel], true);
  setActive(helicopter, true);
  setActive(startEngine, true);
  // The chase camera trails the model flown, whichever the hangar chose.
  if (FollowCamera* camera = autoCam.get()) camera->target = flownHelicopter();
}

void RescueManager::StartHelicopter() {
  // The button stays up while its handle animates; a second tap starts no second countdown.
  if (countdownStarted_) return;
  countdownStarted_ = true;
  startRoutine(HelicopterStarted());
}

Routine RescueManager::HelicopterStarted() {
  // Reads the stored index afresh instead of using currentLevel, as CallWin() does through
  // levelIndex().
  if (world().store().readInt(keys::kCurrentLvlIndex3) == kContainerLevel)
    setActive(containerAirplane, true);
  if (SceneObject* button = startEngineButton.get())
    if (Animator* animator = button->component<Animator>()) animator->SetTrigger("handleup");
  co_await waitSecondsOrSkip(1.0);
  setTextActive(countingText, true);
  setActive(startEngine, false);
  // With the second for the handle, the controls come five counted seconds after the tap, or
  // sooner if waits are skipped.
  for (const char* count : {"3", "2", "1", "GO!"}) {
    setText(countingText, count);
    co_await waitSecondsOrSkip(1.0);
  }
  setTextActive(countingText, false);
  setActive(cf2Panel, true);
  // A kinematic body ignores forces, so physics can't move the helicopter before the countdown is
  // over.
  if (Rigidbody* body = helicopterBody()) body->isKinematic = false;
  co_await waitSeconds(5.0);
  if (FollowCamera* camera = autoCam.get()) camera->setFollowVelocity(true);
}

// Replaces the default, which goes straight to the banner. winClaimed() calls it once the ending
// is claimed, so the routine it starts must reach winEnding(), or the win panel would not show.
void RescueManager::startWin() {
  setActive(levels[currentLevel], false);
  setActive(cutScene[currentLevel], true);
  setActive(helicopter, false);
  startRoutine(CallWin());
}

Routine RescueManager::CallWin() {
  if (levelIndex() == kLongCutSceneLevel) {
    GameSpeed::of(world()).slowMotion(0.6);
    // These 20 seconds are real time and don't stretch with the 0.6 speed, unlike the kind of wait
    // used in the other branch, so the two lengths can't be compared directly.
    co_await waitRealSecondsOrSkip(20.0);
  } else {
    GameSpeed::of(world()).slowMotion(0.5);
    co_await waitSecondsOrSkip(8.0);
  }
  // Ends the slow motion before the banner; showWinPanel() may stop the game afterwards, so this
  // can't move below winEnding().
  GameSpeed::of(world()).normal();
  co_await winEnding();
}

void RescueManager::StartFireSound() {
  if (AudioSource* fire = fireSound.get()) fire->Play();
}

void RescueManager::LoadSceneFunction() {
  const int n = world().store().readInt(keys::kCurrentLvlIndex3);
  // Widened to 64 bits so that adding 1 to the largest int can't overflow. A negative index passes
  // this test and reloads, and initialise() then sends it to the menu.
  if (static_cast<std::int64_t>(n) + 1 < static_cast<std::int64_t>(levels.size()))
    world().scenes().reload();
  else
    world().scenes().load("Mainmenu");
  withAds(world(), [](AdvertManager& ads) { ads.HideMRecVisibility(); });
}

}  // namespace aloft
