#pragma once
// The Career mode manager: builds the level from the stored index, plays its intro and arms the
// start-engine button. Pause, speeds, skip, next, restart, menu, double coins and the endings are
// the shared level flow (mode_flow.h) with Career's row of rules (mode_rules.cpp); the finish
// volume plays the win cut scene, so the win goes straight to the banner. It keeps no state flag
// of its own: which operation can run follows from which panel is showing.

#include <vector>

#include "missions/mode_flow.h"
#include "platform/audio/audio_source.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/type_registry.h"
#include "platform/render/sky_material.h"
#include "platform/ui/text.h"

namespace aloft {

class CareerManager : public ModeFlow {
 public:
  CareerManager() : ModeFlow(kCareerRules) {}
  static void describe(TypeBuilder<CareerManager>& type);
  // Level indices 0..14 cycle through the three level groups (sky, intro, cut scene).
  static constexpr int kGroupedLevels = 15;

  std::vector<Ref<SceneObject>> LEVELS;    // one layout per level index
  std::vector<Ref<SceneObject>> Promo;     // three intro sequences
  std::vector<Ref<SceneObject>> Cutscene;  // three win cut scenes, played by the finish trigger
  std::vector<SkyMaterial> Skyboxes;       // sky per level group (two used)
  std::vector<float> levelTime;            // seconds per level index
  Ref<Text> levelText;
  Ref<Text> cointextFail;
  Ref<Text> cointextWin;
  Ref<SceneObject> WinPanel;
  Ref<SceneObject> PausePanel;
  Ref<SceneObject> FailPanel;
  Ref<SceneObject> ObjPanel;
  Ref<SceneObject> timerBarChild;
  Ref<SceneObject> counting;
  Ref<SceneObject> doubleRewardBtn;
  Ref<SceneObject> cf2;  // on-screen flight controls
  Ref<SceneObject> coinBar;
  Ref<SceneObject> lvlbar;
  Ref<SceneObject> Timerbar;        // carries the Timer
  Ref<SceneObject> startEngineBtn;  // has an Animator with the trigger "handleup"
  Ref<SceneObject> audioInGame;
  Ref<SceneObject> beforeWin;
  Ref<SceneObject> winVictory;
  Ref<SceneObject> loseVictory;
  Ref<SceneObject> pointing;
  Ref<Text> levelWinTimeText;
  Ref<Text> levelFailTimeText;
  Ref<AudioSource> audioPop;
  std::vector<Ref<SceneObject>> excellentImage;

  void StartEngine();
  void ImageFunc();
  Routine ImageOnOff();

  // The scene's operation names for the shared flow.
  void GameWin() { win(); }
  void DoubleCoins() { askForDoubleCoins(); }
  void AfterDoubleCoins() { doubleCoinsGranted(); }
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
  Text* timerWinTimeText() const override { return levelWinTimeText.get(); }

  void created() override;
  void initialise() override;
  void destroyed() override;

 private:
  void StartEngineAfter();
  Routine promozeroFalsen();
  Routine promooneFalsen();
  Routine promooneFalsen3();
  void showReadyToStart();
  Routine offerStartEngine();
};

}  // namespace aloft
