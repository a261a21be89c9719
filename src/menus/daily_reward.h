#pragma once
// The daily-reward calendar of the main menu: a fixed run of days, each worth its coins. Once per
// UTC calendar day the next day can be claimed, plainly or doubled by a rewarded advert; after the
// last day the run starts again. While no claim is possible the panel counts down to the next UTC
// midnight. Nothing re-checks the date while the menu stays open: a claim that midnight makes
// possible appears at the next visit.

#include <cstdint>
#include <vector>

#include "platform/core/live_behaviours.h"
#include "platform/core/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace aloft {

class DailyReward : public Behaviour {
 public:
  static void describe(TypeBuilder<DailyReward>& type);

  std::vector<Ref<SceneObject>> dayRewards;  // one tile per day, in order; each has an Image
  std::vector<int> coinsPerDay;              // at least as many as dayRewards
  Ref<Text> timerText;                       // "Reward Ready!" or the countdown
  int currentDay = 0;                        // the next claimable day, 0 .. days - 1
  bool canClaim = false;
  Ref<Text> dailyReward;               // coins of the claimable day
  Ref<SceneObject> dailyRewardPanel;   // closed after a doubled claim
  Ref<SceneObject> dailyRewardMPanel;  // shown at initialisation: the way into the panel
  Ref<Button> claim;                   // the plain claim
  Ref<Button> claimDouble;             // the doubled claim (an advert)

  void created() override;
  void initialise() override;
  void frame() override;
  void destroyed() override;

  void ClaimReward();
  void ClaimReward2();
  void AfterClaimReward2();

  void CheckClaimStatus();
  void UpdateRewardsUI();
  void UpdateTimerUI();

 private:
  int days() const { return static_cast<int>(dayRewards.size()); }
  std::string today();
  void setClaimable(bool claimable);
  void pay(std::int64_t coins);
  void showComingDay();
  void advanceDay();
};

}  // namespace aloft
