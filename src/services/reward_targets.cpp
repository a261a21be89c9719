/*
 * Keeps one callback per reward target in a fixed array indexed by the enum value, next to a
 * reference to the behaviour that supplied it. Providing fills a slot, withdrawing empties the
 * slots that still belong to that behaviour, and running goes through the same check that callers
 * can make beforehand. The table is a service of the world, so managers and reward grants that use
 * the same world share it.
 */
#include "services/reward_targets.h"

#include "platform/core/world.h"

namespace aloft {

std::string_view rewardTargetName(RewardTarget target) {
  switch (target) {
    case RewardTarget::CareerAfterDoubleCoins:
      return "GameManager2nd.AfterDoubleCoins";
    case RewardTarget::CareerAfterSkipLevel:
      return "GameManager2nd.AfterSkipLevel";
    case RewardTarget::SurvivalAfterCallDoubleReward:
      return "GameManager.AfterCallDoubleReward";
    case RewardTarget::SurvivalAfterSkipLevel:
      return "GameManager.AfterSkipLevel";
    case RewardTarget::RescueAfterDoubleCoins:
      return "RescueModeGameManager.AfterDoubleCoins";
    case RewardTarget::MenuAfterGet500Coins:
      return "MainM.AfterGet500Coins";
    case RewardTarget::MenuAfterTryAirplaneUnlock:
      return "MainM.AfterTryAirplaneUnlock";
    case RewardTarget::MenuAfterTryDoubleAirplane:
      return "MainM.AfterTryDoubleAirplane";
    case RewardTarget::MenuAfterTryHelicopterUnlock:
      return "MainM.AfterTryHelicopterUnlock";
    case RewardTarget::MenuAfterUnlockAllAirplanes:
      return "MainM.AfterUnlockAllAirplanes";
    case RewardTarget::MenuAfterUnlockAllHelicopters:
      return "MainM.AfterUnlockAllHelicopters";
    case RewardTarget::MenuAfterUnlockAllCareerLevels:
      return "MainM.AfterUnlockAllCareerLevels";
    case RewardTarget::MenuAfterUnlockAllSurvivalLevels:
      return "MainM.AfterUnlockAllSurvivalLevels";
    case RewardTarget::MenuAfterUnlockAllRescueLevels:
      return "MainM.AfterUnlockAllRescueLevels";
    case RewardTarget::DailyAfterClaimReward2:
      return "DailyReward.AfterClaimReward2";
  }
  // With no default case, compilers can warn when a new enumerator has no name; only a value
  // outside the enum gets here.
  return "?";
}

RewardTargets& RewardTargets::of(World& world) {
  return world.service<RewardTargets>();
}

void RewardTargets::provide(RewardTarget target, Behaviour& owner,
                            std::function<void()> operation) {
  // The enum value is the index, so kRewardTargetCount must grow with the enum:
  // DailyAfterClaimReward2 is 14, the last of 15 slots.
  entries_[static_cast<std::size_t>(target)] = {Ref<Behaviour>(&owner), std::move(operation)};
}

void RewardTargets::withdraw(const Behaviour& owner) {
  // Matching on the owner's address spares a slot that a later provider has since taken over.
  for (Entry& e : entries_)
    if (e.owner.get() == &owner) e = {};
}

bool RewardTargets::provided(RewardTarget target) const {
  const Entry& e = entries_[static_cast<std::size_t>(target)];
  // An empty std::function would throw when called, so a live owner alone is not enough.
  return e.owner && e.operation;
}

bool RewardTargets::run(RewardTarget target) {
  if (!provided(target)) return false;
  // Copy: the operation may reload the scene and so withdraw itself while it runs.
  const std::function<void()> operation = entries_[static_cast<std::size_t>(target)].operation;
  operation();
  return true;
}

}  // namespace aloft
