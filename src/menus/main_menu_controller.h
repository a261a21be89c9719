#pragma once
// The main menu's controller: the coin balance, the three level grids kept in step with the
// unlock counters, the rewarded offers (500 coins, every level of a mode), the chosen mode with its
// music and look, and the launch of a level through the mode's loading panel. It also runs the
// hangar (main_menu_hangar.cpp): the aeroplane and helicopter carousels, buying, selecting and the
// rewarded aircraft unlocks.
//
// At initialisation, in order: time scale 1; the coin text; the three grids (which write 1 into
// an unlock counter that reads 0); aeroplane 0 and helicopter 0 owned; the carousels start at the
// stored selections; the hangar refresh; the unlock-all-aircraft offers hidden once used.

#include <optional>
#include <string_view>
#include <vector>

#include "menus/hangar_prices.h"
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

  // ---- Menu ----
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
  std::vector<ClipName> modeAudio;  // menu music per mode
  Ref<AudioSource> mainAudio;
  std::vector<Ref<MeshRenderer>> meshRenderers;  // scenery whose look follows the mode
  std::vector<Material> newMaterials;            // 0: look of mode 0, 1: look of mode 1
  int modeNumber = 0;                            // the mode last chosen; not stored

  // ---- Hangar ----
  std::vector<Ref<SceneObject>> airplane;  // models in hangar order
  std::vector<Ref<SceneObject>> helicopters;
  AeroplanePrices prices;
  HelicopterPrices helicopterPrices;
  Ref<Text> priceText;
  Ref<Text> helicopterPriceText;
  int currentAirplaneIndex = 0;
  int currentHelicopterIndex = 0;
  Ref<SceneObject> selectButton;
  Ref<SceneObject> buyButton;
  Ref<SceneObject> tryAirplaneBtn;
  Ref<SceneObject> coinImage;
  Ref<SceneObject> doubleRewardedAirplaneBtn;
  Ref<SceneObject> doubleRewardText;  // holds the "n/2" text of the two-advert aeroplane
  Ref<SceneObject> helicopterSelectButton;
  Ref<SceneObject> helicopterBuyButton;
  Ref<SceneObject> tryHelicopterBtn;
  Ref<SceneObject> coinHelicopterImage;
  Ref<SceneObject> doubleRewardedHelicopterBtn;
  Ref<SceneObject> unlockAirplanesButton;
  Ref<SceneObject> unlockHelicoptersButton;
  Ref<Text> unlockAllAirplaneText;
  Ref<Text> unlockAllHelicopterText;

  void created() override;
  void initialise() override;
  void destroyed() override;

  // ---- Menu operations ----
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

  // ---- Hangar operations ----
  void ChangeAirplane();
  void ChangeHelicopter();
  void NextMaterial();
  void PreviousMaterial();
  void NextHelicopterMaterial();
  void PreviousHelicopterMaterial();
  void SelectButton();
  void SelectHelicopterButton();
  void BuyButton();
  void BuyHelicopterButton();
  void TryAirplaneUnlock();
  void TryHelicopterUnlock();
  void TryDoubleAirplaneUnlock();
  void UnlockAllAirplanes();
  void UnlockAllHelicopters();
  void AfterTryAirplaneUnlock();
  void AfterTryHelicopterUnlock();
  void AfterTryDoubleAirplane();
  void AfterUnlockAllAirplanes();
  void AfterUnlockAllHelicopters();

 private:
  void DisableButton();
  // One grid: a counter that reads 0 becomes 1; overlay i shows exactly while i > counter.
  void refreshGrid(std::string_view counterKey, const std::vector<Ref<SceneObject>>& overlays);
  void launch(std::string_view indexKey, int level, const Ref<SceneObject>& panel);
  void unlockAllLevels(std::string_view counterKey, const std::vector<Ref<SceneObject>>& overlays,
                       std::string_view event);
  void requestReward(std::string_view rewardType);
  void showBalance(int balance);
  void provideRewardTargets();

  // Hangar steps (main_menu_hangar.cpp).
  void startCarousels();
  bool ownsAirplane(int index) const;
  bool ownsHelicopter(int index) const;
  void unlockAirplane(int index);
  bool buy(int index, const std::vector<int>& priceList, std::string (*boughtKey)(int));
  bool countTowardAll(std::string_view countKey, std::size_t count, std::string (*boughtKey)(int),
                      std::string_view event, std::string_view unlockedKey,
                      const Ref<SceneObject>& offer);

  // The aircraft on show when a try-unlock advert was asked for; the reward unlocks that one.
  std::optional<int> tryAirplaneIndex_;
  std::optional<int> tryDoubleAirplaneIndex_;
  std::optional<int> tryHelicopterIndex_;
};

}  // namespace aloft
