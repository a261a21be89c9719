/*
 * Builds the text of the numbered analytics events and the parameter list of the advert revenue
 * event. The name builders hold no state: each one picks a prefix, adjusts the index to the base
 * its event uses and leaves the joining to numbered().
 */
#include "services/analytics_events.h"

namespace aloft::events {

namespace {

// The number is written without padding, so 1 gives "Win_Career_1" and 10 gives "Win_Career_10";
// sorting the names as text does not follow level order.
std::string numbered(std::string_view prefix, int number) {
  return std::string(prefix) + std::to_string(number);
}

}  // namespace

std::string winCareer(int levelIndex) {
  return numbered("Win_Career_", levelIndex + 1);
}
std::string failCareer(int levelIndex) {
  return numbered("Fail_Career_", levelIndex + 1);
}
std::string rewardedSkipLevelCareer(int levelIndex) {
  return numbered("RewardedSkipLevel_Career_", levelIndex + 1);
}

std::string winSurvival(int levelIndex) {
  return numbered("Win_Survival_", levelIndex + 1);
}
std::string failSurvival(int levelIndex) {
  return numbered("Fail_Survival_", levelIndex + 1);
}
std::string rewardedSkipLevelSurvival(int levelIndex) {
  return numbered("RewardedSkipLevel_Survival_", levelIndex + 1);
}

std::string winRescue(int levelIndex) {
  return numbered("Win_Rescue_", levelIndex + 1);
}
std::string failRescue(int levelIndex) {
  return numbered("Fail_Rescue_", levelIndex + 1);
}
// No 1 is added here: for index 4 this gives "Skip_Rescue_4", while winRescue(4) gives
// "Win_Rescue_5" for the same level.
std::string skipRescue(int levelIndex) {
  return numbered("Skip_Rescue_", levelIndex);
}

std::string selectedAirPlane(int airplaneIndex) {
  return numbered("SelectedAirPlane_", airplaneIndex + 1);
}
std::string selectedHelicopter(int helicopterIndex) {
  return numbered("SelectedHelicopter_", helicopterIndex + 1);
}
std::string rewardedAirplaneUnlocked(int airplaneIndex) {
  return numbered("RewardedAirplane_Unlocked_", airplaneIndex + 1);
}
std::string rewardedHelicopterUnlocked(int helicopterIndex) {
  return numbered("RewardedHelicopter_Unlocked_", helicopterIndex + 1);
}

std::vector<EventParameter> adImpressionParameters(std::string_view adPlatform,
                                                   const AdInfo& info) {
  // The revenue is passed on as it stands and labelled USD; no currency conversion takes place
  // here.
  return {{"ad_platform", std::string(adPlatform)},
          {"ad_source", info.networkName},
          {"ad_unit_name", info.adUnitIdentifier},
          {"ad_format", info.adFormat},
          {"value", info.revenue},
          {"currency", std::string("USD")}};
}

}  // namespace aloft::events
