#pragma once
// Every analytics event name the game logs, built in one place. A numbered name is a fixed prefix
// and a plain decimal number; each builder takes the value as it is stored or selected and applies
// the base the event uses itself (most are 1-based level or aircraft numbers; Skip_Rescue_ is the
// 0-based index).

#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ads.h"
#include "platform/analytics/analytics.h"

namespace aloft::events {

// Career mode; `levelIndex` is the stored "currentlvlindex".
std::string winCareer(int levelIndex);
std::string failCareer(int levelIndex);
std::string rewardedSkipLevelCareer(int levelIndex);  // read before the skip
inline constexpr std::string_view kRewardedDoubleCoinsCareer = "RewardedDoubleCoins_Career";

// Survival mode; `levelIndex` is the stored "currentlvlindex2".
std::string winSurvival(int levelIndex);
std::string failSurvival(int levelIndex);
std::string rewardedSkipLevelSurvival(int levelIndex);  // read before the skip
inline constexpr std::string_view kRewardedDoubleCoinsSurvival = "RewardedDoubleCoins_Survival";

// Rescue mode; `levelIndex` is the stored "currentlvlindex3".
std::string winRescue(int levelIndex);
std::string failRescue(int levelIndex);
std::string skipRescue(int levelIndex);  // the 0-based index itself, read before the skip
inline constexpr std::string_view kRewardedDoubleCoinsRescue = "RewardedDoubleCoins_Rescue";

// Rewards granted by the ad manager itself.
inline constexpr std::string_view kRewardedBoost2X = "RewardedBoost2X";
inline constexpr std::string_view kRewardedBoost3X = "RewardedBoost3X";
inline constexpr std::string_view kRewardedDoubleDailyReward = "RewardedDoubleDailyReward";

// Main menu and hangar; `airplaneIndex` and `helicopterIndex` are the hangar's current selection.
inline constexpr std::string_view kRewarded500Coins = "Rewarded500Coins";
std::string selectedAirPlane(int airplaneIndex);
std::string selectedHelicopter(int helicopterIndex);
std::string rewardedAirplaneUnlocked(int airplaneIndex);
std::string rewardedHelicopterUnlocked(int helicopterIndex);
inline constexpr std::string_view kRewardedAirplaneAllUnlocked = "RewardedAirplane_AllUnlocked_";
inline constexpr std::string_view kRewardedHelicopterAllUnlocked =
    "RewardedHelicopter_AllUnlocked_";
inline constexpr std::string_view kRewardedCareerLevelsUnlocked = "RewardedCareer_Levels_Unlocked";
inline constexpr std::string_view kRewardedSurvivalLevelsUnlocked =
    "RewardedSurvival_Levels_Unlocked";
inline constexpr std::string_view kRewardedRescueLevelsUnlocked = "RewardedRescue_Levels_Unlocked";

// Advert revenue.
inline constexpr std::string_view kAdImpression = "ad_impression";
// The six parameters of "ad_impression", in order.
std::vector<EventParameter> adImpressionParameters(std::string_view adPlatform, const AdInfo& info);

}  // namespace aloft::events
