#pragma once
// The operations of other managers that the ad manager's reward grants call. A manager that offers
// a rewarded advert plugs its After-operation in while it runs, and the grant finds it here:
//
//   void CareerManager::created() {
//     instance.set(this);
//     RewardTargets::of(world()).provide(RewardTarget::CareerAfterDoubleCoins, *this,
//                                        [this] { AfterDoubleCoins(); });
//   }
//   void CareerManager::destroyed() {
//     instance.clear(this);
//     RewardTargets::of(world()).withdraw(*this);
//   }
//
// The latest provider of a target wins, as the latest manager to be created owns `instance`; a
// provider that is gone no longer counts, so a grant never reaches a destroyed manager.

#include <array>
#include <functional>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/service.h"

namespace aloft {

enum class RewardTarget {
  CareerAfterDoubleCoins,            // CareerManager.AfterDoubleCoins
  CareerAfterSkipLevel,              // CareerManager.AfterSkipLevel
  SurvivalAfterCallDoubleReward,     // SurvivalManager.AfterCallDoubleReward
  SurvivalAfterSkipLevel,            // SurvivalManager.AfterSkipLevel
  RescueAfterDoubleCoins,            // RescueManager.AfterDoubleCoins
  MenuAfterGet500Coins,              // MainMenuController.AfterGet500Coins
  MenuAfterTryAirplaneUnlock,        // MainMenuController.hangar.AfterTryAirplaneUnlock
  MenuAfterTryDoubleAirplane,        // MainMenuController.hangar.AfterTryDoubleAirplane
  MenuAfterTryHelicopterUnlock,      // MainMenuController.hangar.AfterTryHelicopterUnlock
  MenuAfterUnlockAllAirplanes,       // MainMenuController.hangar.AfterUnlockAllAirplanes
  MenuAfterUnlockAllHelicopters,     // MainMenuController.hangar.AfterUnlockAllHelicopters
  MenuAfterUnlockAllCareerLevels,    // MainMenuController.AfterUnlockAllCareerLevels
  MenuAfterUnlockAllSurvivalLevels,  // MainMenuController.AfterUnlockAllSurvivalLevels
  MenuAfterUnlockAllRescueLevels,    // MainMenuController.AfterUnlockAllRescueLevels
  DailyAfterClaimReward2,            // DailyReward.AfterClaimReward2
};
inline constexpr std::size_t kRewardTargetCount = 15;

// "CareerManager.AfterDoubleCoins" and so on, for log lines.
std::string_view rewardTargetName(RewardTarget target);

class RewardTargets : public Service {
 public:
  static RewardTargets& of(World& world);

  void provide(RewardTarget target, Behaviour& owner, std::function<void()> operation);
  // Removes every target `owner` provides.
  void withdraw(const Behaviour& owner);
  bool provided(RewardTarget target) const;
  // Runs the target's operation; false when no live manager provides it.
  bool run(RewardTarget target);

 private:
  struct Entry {
    Ref<Behaviour> owner;
    std::function<void()> operation;
  };
  std::array<Entry, kRewardTargetCount> entries_{};
};

}  // namespace aloft
