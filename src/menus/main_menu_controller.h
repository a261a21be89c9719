#pragma once
// The main menu: the coin balance, the three level grids kept in step with the unlock counters,
// the rewarded offers (500 coins, every level of a mode), the chosen mode with its music and look,
// and the launch of a level through the mode's loading panel. The hangar (hangar.h) is a part of
// it: one scene component holds both, and choosing an aeroplane opens the chosen mode's grid.
//
// At initialisation, in order: normal speed; the coin text; the three grids (which write 1 into
// an unlock counter that reads 0); then the hangar opens, and the grid a watched run was asked
// from opens again.

#include <string_view>
#include <vector>

#include "menus/hangar.h"
#include "menus/level_runs.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/type_registry.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text.h"

namespace aloft {

class MainMenuController : public Behaviour {
 public:
  static void describe(TypeBuilder<MainMenuController>& type);

  Ref<SceneObject> LoadingPanel;          // Career loading panel
  Ref<SceneObject> SurvivalLoadingPanel;  // Survival loading panel
  Ref<SceneObject> rescueLoadingPanel;    // Rescue loading panel
  Ref<SceneObject> careerSelection;       // Career level grid
  Ref<SceneObject> survivalSelection;     // Survival level grid
  Ref<Text> coinsText;
  std::vector<Ref<SceneObject>> LockedBtn;  // lock overlays; overlay i shows while i > counter
  std::vector<Ref<SceneObject>> LockedBtnSurvival;
  std::vector<Ref<SceneObject>> LockedBtnRescue;
  Ref<SceneObject> unlockCareerButton;
  Ref<SceneObject> unlockSurvivalButton;
  Ref<SceneObject> unlockRecueButton;
  Ref<LevelRuns> careerRuns;  // each grid's kept runs: a level flown before opens its card first
  Ref<LevelRuns> survivalRuns;
  Ref<LevelRuns> rescueRuns;
  std::vector<ClipName> modeAudio;  // menu music per mode
  Ref<AudioSource> mainAudio;
  std::vector<Ref<MeshRenderer>> meshRenderers;  // scenery whose look follows the mode
  std::vector<Material> newMaterials;            // 0: look of mode 0, 1: look of mode 1
  int modeNumber = 0;                            // the mode last chosen; not stored

  Hangar hangar;  // the aircraft carousels; its fields and operations are this component's

  void created() override;
  void initialise() override;
  void destroyed() override;

  void SelectedMode(int mode);
  void ChangeAudioClip(int num);
  void LevelSelectionUnlock();
  void LevelSelectionUnlockSurvival();
  void LevelSelectionUnlockRescue();
  void Gameplay1(int level);
  void Gameplay2(int level2);
  void Gameplay3(int level3);
  void InterstitialCall();
  void Get500Coins();
  void AfterGet500Coins();
  void UnlockAllCareerLevels();
  void UnlockAllSurvivalLevels();
  void UnlockAllRescueLevels();
  void AfterUnlockAllCareerLevels();
  void AfterUnlockAllSurvivalLevels();
  void AfterUnlockAllRescueLevels();

 private:
  void DisableButton();
  // One grid: a counter that reads 0 becomes 1; overlay i shows exactly while i > counter.
  void refreshGrid(std::string_view counterKey, const std::vector<Ref<SceneObject>>& overlays);
  void launch(std::string_view indexKey, int level, const Ref<SceneObject>& panel);
  // The grids' cards start their levels through launch().
  void attachRuns();
  void unlockAllLevels(std::string_view counterKey, const std::vector<Ref<SceneObject>>& overlays,
                       std::string_view event);
  void requestReward(std::string_view rewardType);
  void showBalance(int balance);
  void provideRewardTargets();
  // After an aeroplane is chosen in the hangar: the grid of the chosen mode.
  void openChosenModeGrid();
};

}  // namespace aloft
