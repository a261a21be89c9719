#pragma once
// The operations of other managers that the ad manager's reward grants call. A manager that offers
// a rewarded advert plugs its After-operation in while it runs, and the grant finds it here:
//
//   void GameManager2nd::created() {
//     instance.set(this);
//     RewardTargets::of(world()).provide(RewardTarget::CareerAfterDoubleCoins, *this,
//                                        [this] { AfterDoubleCoins(); });
//   }
//   void GameManager2nd::destroyed() {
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
  CareerAfterDoubleCoins,            // GameManager2nd.AfterDoubleCoins
  CareerAfterSkipLevel,              // GameManager2nd.AfterSkipLevel
  SurvivalAfterCallDoubleReward,     // GameManager.AfterCallDoubleReward
  SurvivalAfterSkipLevel,            // GameManager.AfterSkipLevel
  RescueAfterDoubleCoins,            // RescueModeGameManager.AfterDoubleCoins
  MenuAfterGet500Coins,              // MainM.AfterGet500Coins
  MenuAfterTryAirplaneUnlock,        // MainM.AfterTryAirplaneUnlock
  MenuAfterTryDoubleAirplane,        // MainM.AfterTryDoubleAirplane
  MenuAfterTryHelicopterUnlock,      // MainM.AfterTryHelicopterUnlock
  MenuAfterUnlockAllAirplanes,       // MainM.AfterUnlockAllAirplanes
  MenuAfterUnlockAllHelicopters,     // MainM.AfterUnlockAllHelicopters
  MenuAfterUnlockAllCareerLevels,    // MainM.AfterUnlockAllCareerLevels
  MenuAfterUnlockAllSurvivalLevels,  // MainM.AfterUnlockAllSurvivalLevels
  MenuAfterUnlockAllRescueLevels,    // MainM.AfterUnlockAllRescueLevels
  DailyAfterClaimReward2,            // DailyReward.AfterClaimReward2
};
inline constexpr std::size_t kRewardTargetCount = 15;

// "GameManager2nd.AfterDoubleCoins" and so on, for log lines.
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
