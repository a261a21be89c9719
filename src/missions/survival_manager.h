#pragma once
// The Survival mode manager: builds the level from the stored index over one of two sceneries and
// four skies, plays the group's intro and arms the start-engine button. Pause, speeds, skip, next,
// restart, menu, double coins and the endings are the shared level flow (mode_flow.h) with
// Survival's row of rules (mode_rules.cpp); its win hides the level, is logged at once and plays
// a cut scene before the banner. It keeps no state flag: the visible panel says what can run.

#include <vector>

#include "missions/mode_flow.h"
#include "platform/audio/audio_source.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/type_registry.h"
#include "platform/render/sky_material.h"
#include "platform/ui/text.h"

namespace aloft {

class SurvivalManager : public ModeFlow {
 public:
  SurvivalManager() : ModeFlow(kSurvivalRules) {}
  static void describe(TypeBuilder<SurvivalManager>& type);
  // Level indices 0..15 cycle through the four level groups (scenery, sky, intro).
  static constexpr int kGroupedLevels = 16;

  std::vector<Ref<SceneObject>> LEVELS;    // one layout per level index
  std::vector<Ref<SceneObject>> Promo;     // four intro sequences
  std::vector<Ref<SceneObject>> CutScene;  // three win cut scenes
  std::vector<SkyMaterial> Skyboxes;       // four skies
  std::vector<float> levelTime;            // seconds per level index
  Ref<Text> levelText;
  Ref<SceneObject> winVictory;
  Ref<SceneObject> loseVictory;
  Ref<SceneObject> pointing;  // shown by the tutorial trigger only
  Ref<SceneObject> WinPanel;
  Ref<SceneObject> PausePanel;
  Ref<SceneObject> FailPanel;
  Ref<SceneObject> ObjPanel;
  Ref<SceneObject> cf2;  // on-screen flight controls
  Ref<SceneObject> coinBar;
  Ref<SceneObject> lvlbar;
  Ref<SceneObject> Timerbar;        // carries the Timer
  Ref<SceneObject> startEngineBtn;  // has an Animator with the trigger "handleup"
  Ref<SceneObject> timerBarChild;
  Ref<SceneObject> audioIngame;
  Ref<SceneObject> doubleRewardBtn;
  Ref<SceneObject> beforeWin;
  Ref<SceneObject> Environment0;  // scenery of level groups A and C
  Ref<SceneObject> Environment1;  // scenery of level groups B and D
  Ref<Text> coinText;             // the in-flight counter, kept by the aircraft
  Ref<Text> winCoinText;
  Ref<Text> failCoinText;
  Ref<Text> winTimeText;
  Ref<Text> failTimeText;
  Ref<AudioSource> audioPop;
  std::vector<Ref<SceneObject>> excellentImage;

  void StartEngine();
  void ImageFunc();
  Routine ImageOnOff();

  // The scene's operation names for the shared flow.
  void GameWin() { win(); }
  void CallDoubleReward() { askForDoubleCoins(); }
  void AfterCallDoubleReward() { doubleCoinsGranted(); }
  void SkipLevel() { skip(); }
  void AfterSkipLevel() { skipGranted(); }
  void NEXT() { next(); }
  void RESTART() { restart(); }
  void MainMenu() { leaveToMenu(); }
  void PAUSE() { pause(); }
  void RESUME() { resume(); }
  void Set1x() { playAtNormalSpeed(); }
  void Set2x() { askForSpeed(2); }
  void Set3x() { askForSpeed(3); }

  Parts parts() const override;
  Screens screens() const override;
  void startPraise() override { ImageFunc(); }
  SceneObject* pointingHint() const override { return pointing.get(); }

  void created() override;
  void initialise() override;
  void destroyed() override;

 private:
  void StartEngineAfter();
  Routine promozeroFalsen();
  Routine promooneFalsen();
  Routine introEnds(int first, int second);
  void startWin() override;
  Routine ShowCutScene();
};

}  // namespace aloft
