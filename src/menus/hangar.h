#pragma once
// The main menu's hangar: the aeroplane and helicopter carousels, buying, selecting and the
// rewarded aircraft unlocks. It is a part of the menu's scene component (MainMenuController), so
// its fields and operations are that component's in the scene file; the menu attaches it to the
// world and tells it how to show the coin balance and what choosing an aeroplane opens.
//
// open(), at the menu's initialisation: aeroplane 0 and helicopter 0 owned; the carousels start at
// the stored selections; both refreshed; the unlock-all-aircraft offers hidden once used.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "menus/hangar_prices.h"
#include "platform/core/assertion.h"
#include "platform/core/type_registry.h"
#include "platform/ui/text.h"

namespace aloft {

class World;

class Hangar {
 public:
  static void describe(TypeBuilder<Hangar>& type);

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

  // The menu around the hangar.
  struct Menu {
    World* world = nullptr;
    std::function<void(int)> showBalance;   // the coin balance after a purchase
    std::function<void()> aeroplaneChosen;  // after an aeroplane is selected
  };
  void attach(Menu menu) { menu_ = std::move(menu); }
  void open();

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
  World& world() const {
    ALOFT_ASSERT(menu_.world, "the menu attaches its hangar when it is created");
    return *menu_.world;
  }
  void startCarousels();
  bool ownsAirplane(int index) const;
  bool ownsHelicopter(int index) const;
  void unlockAirplane(int index);
  bool buy(int index, const std::vector<int>& priceList, std::string (*boughtKey)(int));
  bool countTowardAll(std::string_view countKey, std::size_t count, std::string (*boughtKey)(int),
                      std::string_view event, std::string_view unlockedKey,
                      const Ref<SceneObject>& offer);
  void requestReward(std::string_view rewardType);

  Menu menu_;
  // The aircraft on show when a try-unlock advert was asked for; the reward unlocks that one.
  std::optional<int> tryAirplaneIndex_;
  std::optional<int> tryDoubleAirplaneIndex_;
  std::optional<int> tryHelicopterIndex_;
};

}  // namespace aloft
