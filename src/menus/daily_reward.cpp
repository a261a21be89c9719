#include "menus/daily_reward.h"

#include <fmt/format.h>

#include "menus/main_menu_controller.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/store/store.h"
#include "platform/ui/image.h"
#include "progress/counters.h"
#include "progress/keys.h"
#include "services/advert_manager.h"
#include "services/reward_targets.h"

namespace aloft {

void DailyReward::describe(TypeBuilder<DailyReward>& type) {
  type.field("dayRewards", &DailyReward::dayRewards).minimum(1);
  type.field("coinsPerDay", &DailyReward::coinsPerDay).atLeastAsMany("dayRewards");
  type.field("timerText", &DailyReward::timerText).required();
  type.field("currentDay", &DailyReward::currentDay);
  type.field("canClaim", &DailyReward::canClaim);
  type.field("dailyReward", &DailyReward::dailyReward).required();
  type.field("dailyRewardPanel", &DailyReward::dailyRewardPanel);
  type.field("dailyRewardMPanel", &DailyReward::dailyRewardMPanel);
  type.field("claim", &DailyReward::claim).required();
  type.field("claimDouble", &DailyReward::claimDouble);
  type.operation("ClaimReward", &DailyReward::ClaimReward);
  type.operation("ClaimReward2", &DailyReward::ClaimReward2);
}

void DailyReward::created() {
  LiveBehaviours::of(world()).publish(*this);
  RewardTargets::of(world()).provide(RewardTarget::DailyAfterClaimReward2, *this,
                                     [this] { AfterClaimReward2(); });
}

void DailyReward::destroyed() {
  LiveBehaviours::of(world()).withdraw(*this);
  RewardTargets::of(world()).withdraw(*this);
}

void DailyReward::initialise() {
  Store& store = world().store();
  currentDay = store.readInt(keys::kCurrentDay);
  // A stored day past the calendar (it was shortened, or the store was filled from outside)
  // would match no tile and block every claim: bring it back into the run and keep it.
  if (currentDay < 0 || currentDay >= days()) {
    // The remainder is taken twice because % keeps the sign of a negative number. With 7 days, 9
    // becomes 2, and -1 becomes (-1 + 7) % 7 = 6.
    currentDay = ((currentDay % days()) + days()) % days();
    store.writeInt(keys::kCurrentDay, currentDay);
  }
  // This comes before UpdateTimerUI, which chooses between the ready text and the countdown by
  // canClaim.
  CheckClaimStatus();
  UpdateRewardsUI();
  UpdateTimerUI();
  showComingDay();
  setActive(dailyRewardMPanel, true);
}

// The panel's coin row names the day to come, also while it counts down to it.
void DailyReward::showComingDay() {
  if (Text* t = dailyReward.get())
    t->text = std::to_string(coinsPerDay[static_cast<std::size_t>(currentDay)]);
}

void DailyReward::frame() {
  if (!canClaim) UpdateTimerUI();
}

std::string DailyReward::today() {
  return utcDateText(world().device().utcNow());
}

// Both claim buttons follow whether a claim is possible.
void DailyReward::setClaimable(bool claimable) {
  canClaim = claimable;
  if (Button* b = claim.get()) b->interactable = claimable;
  if (Button* b = claimDouble.get()) b->interactable = claimable;
}

void DailyReward::CheckClaimStatus() {
  // Only equality of the date texts counts, so after several missed days there is still one claim
  // and the run goes on from the stored day.
  setClaimable(world().store().readString(keys::kLastClaimDate) != today());
}

void DailyReward::UpdateRewardsUI() {
  // Today's tile: the day to claim, or, once claimed, the day just claimed.
  const int today = canClaim ? currentDay : (currentDay + days() - 1) % days();
  for (int i = 0; i < days(); ++i) {
    SceneObject* tile = dayRewards[static_cast<std::size_t>(i)].get();
    if (Image* image = tile ? tile->component<Image>() : nullptr)
      image->color.w = i < currentDay ? 1.0f : 0.5f;
    if (SceneObject* mark = tile ? tile->findChild("Today") : nullptr) mark->setActive(i == today);
  }
}

void DailyReward::UpdateTimerUI() {
  using namespace std::chrono;
  const UtcTime now = world().device().utcNow();
  // Rounding down to the day gives the last UTC midnight, and one day more gives the next. At
  // 21:30:15 the countdown reads 02:29:45.
  const UtcTime midnight = floor<std::chrono::days>(now) + std::chrono::days(1);
  if (canClaim) {
    if (Text* t = timerText.get()) t->text = "Reward Ready!";
    if (Button* b = claim.get()) b->interactable = true;
    if (Text* t = dailyReward.get())
      t->text = std::to_string(coinsPerDay[static_cast<std::size_t>(currentDay)]);
    return;
  }
  const auto remaining = floor<seconds>(midnight - now);
  const hh_mm_ss<seconds> parts(remaining);
  // The hours component: a full day left (exactly midnight) reads 00:00:00, as the clock wraps.
  if (Text* t = timerText.get())
    t->text = fmt::format("{:02}:{:02}:{:02}", parts.hours().count() % 24, parts.minutes().count(),
                          parts.seconds().count());
}

void DailyReward::pay(std::int64_t coins) {
  const int balance = addToCounter(world().store(), keys::kCoinCount, coins);
  if (MainMenuController* menu = live<MainMenuController>(world()))
    if (Text* t = menu->coinsText.get()) t->text = std::to_string(balance);
}

// Call this after pay, since it moves currentDay off the day being paid. In a run of 7, day 6 is
// followed by day 0.
void DailyReward::advanceDay() {
  Store& store = world().store();
  currentDay += 1;
  if (currentDay >= days()) currentDay = 0;
  store.writeInt(keys::kCurrentDay, currentDay);
  store.writeString(keys::kLastClaimDate, today());
  setClaimable(false);
  UpdateRewardsUI();
  showComingDay();
}

void DailyReward::ClaimReward() {
  if (!canClaim || currentDay >= days()) return;
  pay(coinsPerDay[static_cast<std::size_t>(currentDay)]);
  advanceDay();
}

// The advert is offered only while a claim is possible, so no advert is watched for nothing.
void DailyReward::ClaimReward2() {
  if (!canClaim) return;
  if (live<AdvertManager>(world())) live<AdvertManager>(world())->ShowRewardedAd("GetDailyReward2");
}

void DailyReward::AfterClaimReward2() {
  // Checked again because the plain claim may have been taken since the advert was requested;
  // without this the same visit could pay twice.
  if (!canClaim) {
    world().log().write("Cannot claim yet! Wait for midnight.");
    return;
  }
  if (currentDay >= days()) {
    world().log().write("All rewards claimed!");
    return;
  }
  // Widened to 64 bits before doubling, so the product cannot overflow an int.
  pay(2 * static_cast<std::int64_t>(coinsPerDay[static_cast<std::size_t>(currentDay)]));
  setActive(dailyRewardPanel, false);
  advanceDay();
}

}  // namespace aloft
