/*
 * Checks the names analytics events are sent under and the start-up step that obtains the
 * analytics app. The name builders are compared with literal strings, because reports group events
 * by the exact text. AnalyticsInit runs as a component for one frame in a new world per dependency
 * status, and the recorder and the captured log show the outcome.
 */
#include "services/analytics_events.h"

#include <gtest/gtest.h>

#include "platform/analytics/analytics_recorder.h"
#include "platform/core/world.h"
#include "services/analytics_init.h"

namespace aloft {
namespace {

TEST(AnalyticsEvents, NumbersUseTheBaseOfEachEvent) {
  // The builders take an index from 0 and print it plus one, so winSurvival(2) ends in 3. In this
  // table skipRescue is the exception: it prints the index unchanged, so 0 stays 0.
  const std::pair<std::string, std::string> cases[] = {
      {events::winCareer(0), "Win_Career_1"},
      {events::failCareer(4), "Fail_Career_5"},
      {events::rewardedSkipLevelCareer(0), "RewardedSkipLevel_Career_1"},
      {events::winSurvival(2), "Win_Survival_3"},
      {events::failSurvival(9), "Fail_Survival_10"},
      {events::rewardedSkipLevelSurvival(11), "RewardedSkipLevel_Survival_12"},
      {events::winRescue(0), "Win_Rescue_1"},
      {events::failRescue(6), "Fail_Rescue_7"},
      {events::skipRescue(0), "Skip_Rescue_0"},
      {events::selectedAirPlane(0), "SelectedAirPlane_1"},
      {events::selectedHelicopter(3), "SelectedHelicopter_4"},
      {events::rewardedAirplaneUnlocked(7), "RewardedAirplane_Unlocked_8"},
      {events::rewardedHelicopterUnlocked(1), "RewardedHelicopter_Unlocked_2"},
  };
  for (const auto& [built, expected] : cases)
    EXPECT_EQ(built, expected);
  // If two of these constants shared a text, unlocks of different modes would be counted as one
  // event.
  EXPECT_NE(events::kRewardedSurvivalLevelsUnlocked, events::kRewardedCareerLevelsUnlocked);
  EXPECT_NE(events::kRewardedSurvivalLevelsUnlocked, events::kRewardedRescueLevelsUnlocked);
}

TEST(AnalyticsInit, ObtainsTheAppWhenAvailableAndLogsTheStatusWhenNot) {
  for (DependencyStatus status :
       {DependencyStatus::Available, DependencyStatus::UnavailableUpdaterequired}) {
    World world;
    world.log().capture(true);
    auto& analytics = static_cast<AnalyticsRecorder&>(world.analytics());
    // The status is set before the component exists, because the single frame below is all the
    // time it gets to ask for it.
    analytics.setDependencyStatus(status);
    world.createObject("Analytics").addComponent<AnalyticsInit>();
    world.runFrame(0.1);
    const bool available = status == DependencyStatus::Available;
    EXPECT_EQ(analytics.appObtained(), available);
    ASSERT_EQ(world.log().captured().size(), available ? 0u : 1u);
    if (!available) {
      EXPECT_EQ(world.log().captured()[0],
                "Error: could not resolve all analytics service dependencies: "
                "UnavailableUpdaterequired");
    }
  }
}

}  // namespace
}  // namespace aloft
