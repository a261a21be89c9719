#pragma once
// The Career mode manager: builds the level from the stored index, plays its intro, arms the
// start-engine button, and runs the win and fail sequences, the double-coins and skip rewards,
// next / restart / menu, pause and the game-speed buttons. It keeps no state flag of its own:
// which operation can run follows from which panel is showing, apart from the rules every mode
// shares (mode_manager.h): one ending per level, double coins paid once per win.

#include <vector>

#include "missions/mode_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/type_registry.h"
#include "platform/render/sky_material.h"
#include "platform/ui/text.h"

namespace aloft {

class CareerManager : public Behaviour, public ModeManager {
 public:
  static void describe(TypeBuilder<CareerManager>& type);
  // Level indices 0..14 cycle through the three level groups (sky, intro, cut scene).
  static constexpr int kGroupedLevels = 15;
  static Instance<CareerManager> instance;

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
  void GameWin();
  void GameFail() override;
  void DoubleCoins();
  void AfterDoubleCoins();
  void SkipLevel();
  void AfterSkipLevel();
  void NEXT();
  void RESTART();
  void MainMenu();
  void PAUSE();
  void RESUME();
  void Set1x();
  void Set2x();
  void Set3x();
  void ImageFunc();

  Routine BeforeWinFunc();
  Routine ImageOnOff();

  // The coins read at set-up; after the win, the coins earned in the level.
  int coinsAtStartOrEarned() const { return getCoins; }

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
  Routine failRoutine();
  void showReadyToStart();
  bool levelIndexIsValid(int index);

  int getCoins = 0;
};

}  // namespace aloft
