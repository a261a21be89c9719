#pragma once
// The Rescue mode manager: helicopter missions. It places the helicopter on the level's spawn
// point, shows the objective, plays the intro at half speed and counts "3", "2", "1", "GO!" before
// releasing the helicopter; its win plays the level's cut scene in slow motion before the banner.
// Pause, speeds, skip (free), next (through the loading panel), restart, menu, double coins and
// the endings are the shared level flow (mode_flow.h) with Rescue's row of rules
// (mode_rules.cpp).
//
// Besides the flow's state it holds one fact of its own: the countdown has begun (a second tap on
// start engine does nothing).

#include <vector>

#include "missions/mode_flow.h"
#include "platform/audio/audio_source.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/type_registry.h"
#include "platform/render/sky_material.h"
#include "platform/rigs/follow_camera.h"
#include "platform/ui/text.h"

namespace aloft {

class Rigidbody;

class RescueManager : public ModeFlow {
 public:
  RescueManager() : ModeFlow(kRescueRules) {}
  static void describe(TypeBuilder<RescueManager>& type);

  // The level whose win cut scene runs at 0.6 for 20 s of real time; the others run at 0.5 for
  // 8 s of game time.
  static constexpr int kLongCutSceneLevel = 4;
  // The level that shows `containerAirplane` when its engine is started.
  static constexpr int kContainerLevel = 6;

  Ref<SceneObject> startEngine;  // start-engine group
  Ref<SceneObject> cf2Panel;     // on-screen flight controls (holds the timer bar)
  Ref<SceneObject> objectivePanel;
  Ref<SceneObject> winPanel;
  Ref<SceneObject> losePanel;
  Ref<SceneObject> pausePanel;
  Ref<SceneObject> promoBottomBar;     // bar under the intro; holds promoText
  Ref<SceneObject> Timerbar;           // carries the Timer
  Ref<SceneObject> startEngineButton;  // has an Animator with the trigger "handleup"
  Ref<SceneObject> containerAirplane;  // shown at engine start on level index 6
  Ref<SceneObject> doubleRewardBtn;
  Ref<SceneObject> beforeWin;              // backdrop behind the victory and defeat banners
  Ref<SceneObject> loadingPanel;           // its bar calls LoadSceneFunction when full
  std::vector<Ref<SceneObject>> levels;    // layout per level index
  std::vector<Ref<SceneObject>> promo;     // intro per level index
  std::vector<Ref<SceneObject>> cutScene;  // win cut scene per level index
  std::vector<Ref<SceneObject>> sp;        // spawn point per level index
  std::vector<float> levelTime;            // seconds per level index
  std::vector<std::string> objectives;     // objective text per level index
  Ref<Text> objectiveText;
  Ref<Text> promoText;
  Ref<Text> countingText;
  Ref<Text> levelTimeWinText;  // rewritten by the level timer while it runs
  Ref<Text> cointextFail;
  Ref<Text> levelFailTimeText;
  Ref<Text> cointextWin;
  Ref<Text> levelText;
  Ref<SceneObject> snowParticle;
  Ref<SceneObject> winVictory;
  Ref<SceneObject> loseVictory;
  std::vector<SkyMaterial> skyBoxes;  // three level looks
  Ref<FollowCamera> autoCam;
  Ref<AudioSource> fireSound;
  Ref<AudioSource> bgSound;
  // The player's helicopter: placed at the spawn point, shown when the intro ends, released at
  // "GO!" and hidden at the win. When it carries a HelicopterSelect, the model flown is the one
  // chosen in the hangar.
  Ref<SceneObject> helicopter;

  void OkButton();
  void StartHelicopter();
  void StartFireSound();
  void LoadSceneFunction();

  // The scene's operation names for the shared flow.
  void PauseGame() { pause(); }
  void ResumeGame() { resume(); }
  void WinGame() { win(); }
  void DoubleCoins() { askForDoubleCoins(); }
  void AfterDoubleCoins() { doubleCoinsGranted(); }
  void SkipLevel() { skip(); }
  void NEXT() { next(); }
  void Restart() { restart(); }
  void MainMenu() { leaveToMenu(); }
  void Set1x() { playAtNormalSpeed(); }
  void Set2x() { askForSpeed(2); }
  void Set3x() { askForSpeed(3); }

  Parts parts() const override;

  // The model flown: the hangar's choice under `helicopter`, or `helicopter` itself.
  SceneObject* flownHelicopter() const;

  Screens screens() const override;
  Text* timerWinTimeText() const override { return levelTimeWinText.get(); }
  void countdownRanOut() override { GameFail(); }

  void created() override;
  void initialise() override;
  void destroyed() override;

 private:
  Routine PromoCall();
  Routine HelicopterStarted();
  void startWin() override;
  Routine CallWin();
  void applyLevelLook(int index);
  Rigidbody* helicopterBody() const;

  int currentLevel = 0;
  bool countdownStarted_ = false;
};

}  // namespace aloft
