/*
 * Runs two carousels, aeroplanes and helicopters, whose ownership, selection and advert counts
 * live in the store. Stepping moves an index, then ChangeAirplane or ChangeHelicopter redraws
 * model, price and controls from what is stored, so code that changes ownership or a count must
 * redraw afterwards. Advert unlocks come in two halves: a Try or UnlockAll method requests a
 * reward by name, and an After method records the result. The index remembered by a Try method
 * links the two halves.
 */
#include "menus/hangar.h"

#include <fmt/format.h>

#include "platform/analytics/analytics.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/world.h"
#include "platform/store/store.h"
#include "progress/counters.h"
#include "progress/keys.h"
#include "services/advert_manager.h"
#include "services/analytics_events.h"

namespace aloft {

namespace {

// The index `delta` steps on, wrapping at both ends; an empty carousel stays at 0.
int stepped(int index, int delta, std::size_t count) {
  // The remainder of a negative number is negative in C++, so n is added before the second
  // remainder. With 5 models, index 0 and delta -1 give -1, then 4; index 4 and delta 1 give 0.
  const int n = static_cast<int>(count);
  if (n <= 0) return 0;
  return (((index + delta) % n) + n) % n;
}

// The stored selection, or 0 when it names no model of the list (a value from outside the game).
int startIndex(int stored, std::size_t count) {
  return stored >= 0 && stored < static_cast<int>(count) ? stored : 0;
}

void showOnly(const std::vector<Ref<SceneObject>>& models, int index) {
  // All are hidden first, so exactly one model shows whichever was on before; an index outside the
  // list leaves none showing.
  for (const Ref<SceneObject>& model : models)
    setActive(model, false);
  if (index >= 0 && index < static_cast<int>(models.size()))
    setActive(models[static_cast<std::size_t>(index)], true);
}

void setText(const Ref<Text>& text, std::string value) {
  if (Text* t = text.get()) t->text = std::move(value);
}

std::string outOfTwo(int count) {
  return fmt::format("{}/2", count);
}

// Which controls a hangar shows for the aircraft on show.
struct HangarControls {
  bool price = false, buy = false, tryIt = false, select = false, coin = false, twoAdverts = false;
};

HangarControls controlsFor(bool owned, int price) {
  // Ownership is tested before the price, so an aircraft unlocked by advert shows Select even
  // though its list entry is still a marker. Controls not named in a result stay off.
  if (owned) return {.select = true};
  if (price == kAdvertOnlyPrice) return {.tryIt = true};
  if (price == kTwoAdvertPrice) return {.twoAdverts = true};
  return {.price = true, .buy = true, .tryIt = true, .coin = true};
}

// A hangar's buttons, in the order of the columns of HangarControls.
struct HangarButtons {
  // These refer to the hangar's own fields and are filled by position. All five have the same
  // type, so two swapped arguments would still compile and switch the wrong buttons.
  const Ref<SceneObject>& buy;
  const Ref<SceneObject>& tryIt;
  const Ref<SceneObject>& select;
  const Ref<SceneObject>& coin;
  const Ref<SceneObject>& twoAdverts;
};

void showControls(const HangarControls& c, int price, const Ref<Text>& priceText,
                  const HangarButtons& buttons) {
  // The reference is to the text component, so its owning object is what gets switched. The number
  // is written only when shown: a marker never appears as a price.
  if (priceText) setActive(Ref<SceneObject>(&priceText->object()), c.price);
  if (c.price) setText(priceText, std::to_string(price));
  setActive(buttons.buy, c.buy);
  setActive(buttons.tryIt, c.tryIt);
  setActive(buttons.select, c.select);
  setActive(buttons.coin, c.coin);
  setActive(buttons.twoAdverts, c.twoAdverts);
}

}  // namespace

void Hangar::describe(TypeBuilder<Hangar>& type) {
  // These rules ask for at least one model of each kind and a price for every model, which the
  // carousels rely on to have something to show.
  type.field("airplane", &Hangar::airplane).minimum(1);
  type.field("helicopters", &Hangar::helicopters).minimum(1);
  type.field("prices", &Hangar::prices).atLeastAsMany("airplane");
  type.field("helicopterPrices", &Hangar::helicopterPrices).atLeastAsMany("helicopters");
  type.field("priceText", &Hangar::priceText);
  type.field("helicopterPriceText", &Hangar::helicopterPriceText);
  type.field("currentAirplaneIndex", &Hangar::currentAirplaneIndex);
  type.field("currentHelicopterIndex", &Hangar::currentHelicopterIndex);
  type.field("selectButton", &Hangar::selectButton);
  type.field("buyButton", &Hangar::buyButton);
  type.field("tryAirplaneBtn", &Hangar::tryAirplaneBtn);
  type.field("coinImage", &Hangar::coinImage);
  type.field("doubleRewardedAirplaneBtn", &Hangar::doubleRewardedAirplaneBtn);
  type.field("doubleRewardText", &Hangar::doubleRewardText);
  type.field("helicopterSelectButton", &Hangar::helicopterSelectButton);
  type.field("helicopterBuyButton", &Hangar::helicopterBuyButton);
  type.field("tryHelicopterBtn", &Hangar::tryHelicopterBtn);
  type.field("coinHelicopterImage", &Hangar::coinHelicopterImage);
  type.field("doubleRewardedHelicopterBtn", &Hangar::doubleRewardedHelicopterBtn);
  type.field("unlockAirplanesButton", &Hangar::unlockAirplanesButton);
  type.field("unlockHelicoptersButton", &Hangar::unlockHelicoptersButton);
  type.field("unlockAllAirplaneText", &Hangar::unlockAllAirplaneText);
  type.field("unlockAllHelicopterText", &Hangar::unlockAllHelicopterText);

  type.operation("ChangeAirplane", &Hangar::ChangeAirplane);
  type.operation("ChangeHelicopter", &Hangar::ChangeHelicopter);
  type.operation("NextMaterial", &Hangar::NextMaterial);
  type.operation("PreviousMaterial", &Hangar::PreviousMaterial);
  type.operation("NextHelicopterMaterial", &Hangar::NextHelicopterMaterial);
  type.operation("PreviousHelicopterMaterial", &Hangar::PreviousHelicopterMaterial);
  type.operation("SelectButton", &Hangar::SelectButton);
  type.operation("SelectHelicopterButton", &Hangar::SelectHelicopterButton);
  type.operation("BuyButton", &Hangar::BuyButton);
  type.operation("BuyHelicopterButton", &Hangar::BuyHelicopterButton);
  type.operation("TryAirplaneUnlock", &Hangar::TryAirplaneUnlock);
  type.operation("TryHelicopterUnlock", &Hangar::TryHelicopterUnlock);
  type.operation("TryDoubleAirplaneUnlock", &Hangar::TryDoubleAirplaneUnlock);
  type.operation("UnlockAllAirplanes", &Hangar::UnlockAllAirplanes);
  type.operation("UnlockAllHelicopters", &Hangar::UnlockAllHelicopters);
}

void Hangar::open() {
  Store& store = world().store();
  // The first aircraft of each kind is marked as owned before anything is drawn. Index 0 is also
  // where an unusable stored selection falls back to, so the carousel then opens on an aircraft
  // that can be selected.
  store.writeInt(keys::boughtAirplane(0), 1);
  store.writeInt(keys::boughtHelicopter(0), 1);
  startCarousels();
  ChangeAirplane();
  ChangeHelicopter();
  // This flag is written by countTowardAll; once set, the offer to unlock the whole kind stays
  // hidden on later openings too.
  if (store.readInt(keys::kUnlockedAirplanes) == 1) setActive(unlockAirplanesButton, false);
  if (store.readInt(keys::kUnlockedHelicopters) == 1) setActive(unlockHelicoptersButton, false);
}

void Hangar::requestReward(std::string_view rewardType) {
  // Without a live advert manager the request is dropped and no reward follows.
  if (AdvertManager* ads = live<AdvertManager>(world()))
    ads->ShowRewardedAd(std::string(rewardType));
}

void Hangar::startCarousels() {
  const Store& store = world().store();
  // The stored value is checked against the present list: 7 with 5 models opens at 0, while 4 is
  // kept. The store itself is not corrected.
  currentAirplaneIndex = startIndex(store.readInt(keys::kSelectedAirPlane), airplane.size());
  currentHelicopterIndex = startIndex(store.readInt(keys::kSelectedHelicopter), helicopters.size());
}

bool Hangar::ownsAirplane(int index) const {
  // The index is tested first so that no key is built for a negative one.
  return index >= 0 && world().store().readInt(keys::boughtAirplane(index)) != 0;
}

bool Hangar::ownsHelicopter(int index) const {
  return index >= 0 && world().store().readInt(keys::boughtHelicopter(index)) != 0;
}

void Hangar::ChangeAirplane() {
  const Store& store = world().store();
  const int i = currentAirplaneIndex;
  // An index without a price entry counts as price 0 instead of reading past the list.
  const int price = i >= 0 && i < static_cast<int>(prices.size()) ? prices[i] : 0;
  const HangarControls c = controlsFor(ownsAirplane(i), price);
  showControls(c, price, priceText,
               {buyButton, tryAirplaneBtn, selectButton, coinImage, doubleRewardedAirplaneBtn});
  // Only two aeroplanes have an advert counter of their own, and both share this one text. After
  // one advert it reads "1/2".
  if (c.twoAdverts && doubleRewardText) {
    Text* text = doubleRewardText->component<Text>();
    if (text && i == kLastTwoAdvertAeroplane)
      text->text = outOfTwo(store.readInt(keys::kLastAirplane));
    if (text && i == kSecondLastTwoAdvertAeroplane)
      text->text = outOfTwo(store.readInt(keys::kSecondLastAirplane));
  }
  showOnly(airplane, i);
  setText(unlockAllAirplaneText, outOfTwo(store.readInt(keys::kAllAirplaneCount)));
}

void Hangar::ChangeHelicopter() {
  const Store& store = world().store();
  // The same redraw as for aeroplanes, from the helicopter lists and keys; the two indices are
  // independent, so stepping one carousel leaves the other as it was.
  const int i = currentHelicopterIndex;
  const int price =
      i >= 0 && i < static_cast<int>(helicopterPrices.size()) ? helicopterPrices[i] : 0;
  showControls(controlsFor(ownsHelicopter(i), price), price, helicopterPriceText,
               {helicopterBuyButton, tryHelicopterBtn, helicopterSelectButton, coinHelicopterImage,
                doubleRewardedHelicopterBtn});
  showOnly(helicopters, i);
  setText(unlockAllHelicopterText, outOfTwo(store.readInt(keys::kAllHelicopterCount)));
}

void Hangar::NextMaterial() {
  currentAirplaneIndex = stepped(currentAirplaneIndex, 1, airplane.size());
  ChangeAirplane();
}

void Hangar::PreviousMaterial() {
  currentAirplaneIndex = stepped(currentAirplaneIndex, -1, airplane.size());
  ChangeAirplane();
}

void Hangar::NextHelicopterMaterial() {
  currentHelicopterIndex = stepped(currentHelicopterIndex, 1, helicopters.size());
  ChangeHelicopter();
}

void Hangar::PreviousHelicopterMaterial() {
  currentHelicopterIndex = stepped(currentHelicopterIndex, -1, helicopters.size());
  ChangeHelicopter();
}

// Only an owned aeroplane is flown; the button is shown for owned ones only, but a click list can
// call this from anywhere.
void Hangar::SelectButton() {
  if (!ownsAirplane(currentAirplaneIndex)) return;
  // This is the index startCarousels reads at the next opening. It is stored before the menu is
  // told, so whatever the menu does next finds the new choice in place.
  world().store().writeInt(keys::kSelectedAirPlane, currentAirplaneIndex);
  world().analytics().logEvent(events::selectedAirPlane(currentAirplaneIndex));
  menu_.aeroplaneChosen();
}

void Hangar::SelectHelicopterButton() {
  if (!ownsHelicopter(currentHelicopterIndex)) return;
  world().store().writeInt(keys::kSelectedHelicopter, currentHelicopterIndex);
  world().analytics().logEvent(events::selectedHelicopter(currentHelicopterIndex));
}

// Buying takes coins for a priced aircraft not owned yet; the markers are not prices.
bool Hangar::buy(int index, const std::vector<int>& priceList, std::string (*boughtKey)(int)) {
  // Serves both kinds: the caller passes a price list and the key function that belongs to it. All
  // refusals come before the first write, so false means that coins and ownership are unchanged.
  if (index < 0 || index >= static_cast<int>(priceList.size())) return false;
  Store& store = world().store();
  if (store.readInt(boughtKey(index)) != 0) return false;
  const int price = priceList[static_cast<std::size_t>(index)];
  // Having exactly the price is enough: 500 coins buy an aircraft at 500 and leave 0, while 499
  // are refused.
  if (isPriceMarker(price) || store.readInt(keys::kCoinCount) < price) return false;
  // Paying is adding a negative amount; the new balance comes back from the counter and goes
  // straight to the menu's display.
  menu_.showBalance(addToCounter(store, keys::kCoinCount, -static_cast<std::int64_t>(price)));
  store.writeInt(boughtKey(index), 1);
  return true;
}

void Hangar::BuyButton() {
  // A refused purchase changes nothing, so only a successful one needs the redraw that replaces
  // Buy with Select.
  if (buy(currentAirplaneIndex, prices.values, keys::boughtAirplane)) ChangeAirplane();
}

void Hangar::BuyHelicopterButton() {
  if (buy(currentHelicopterIndex, helicopterPrices.values, keys::boughtHelicopter))
    ChangeHelicopter();
}

void Hangar::TryAirplaneUnlock() {
  if (!live<AdvertManager>(world())) return;
  // The index is remembered at the request because the player may step the carousel before the
  // reward arrives: ask at 2, move to 3, and 2 is still the one unlocked.
  tryAirplaneIndex_ = currentAirplaneIndex;
  requestReward("UnlockTryAirplane");
}

void Hangar::TryHelicopterUnlock() {
  if (!live<AdvertManager>(world())) return;
  tryHelicopterIndex_ = currentHelicopterIndex;
  requestReward("UnlockTryHelicopter");
}

void Hangar::TryDoubleAirplaneUnlock() {
  if (!live<AdvertManager>(world())) return;
  // Kept apart from the single-advert index, so a request of one sort does not redirect a reward
  // of the other.
  tryDoubleAirplaneIndex_ = currentAirplaneIndex;
  requestReward("UnlockTryDoubleAirplane");
}

void Hangar::UnlockAllAirplanes() {
  requestReward("UnlockAirplanes");
}

void Hangar::UnlockAllHelicopters() {
  requestReward("UnlockHelicopters");
}

void Hangar::unlockAirplane(int index) {
  if (index < 0) return;
  // Ownership is written before the redraw, which reads it back. The redraw is of the aeroplane on
  // show, which need not be the one unlocked.
  world().store().writeInt(keys::boughtAirplane(index), 1);
  world().analytics().logEvent(events::rewardedAirplaneUnlocked(index));
  ChangeAirplane();
}

void Hangar::AfterTryAirplaneUnlock() {
  // With no remembered request, the reward goes to the aeroplane on show.
  unlockAirplane(tryAirplaneIndex_.value_or(currentAirplaneIndex));
}

void Hangar::AfterTryHelicopterUnlock() {
  // The helicopter form of unlockAirplane, with the same fallback to the one on show when no
  // request was remembered.
  const int i = tryHelicopterIndex_.value_or(currentHelicopterIndex);
  if (i < 0) return;
  world().store().writeInt(keys::boughtHelicopter(i), 1);
  world().analytics().logEvent(events::rewardedHelicopterUnlocked(i));
  ChangeHelicopter();
}

void Hangar::AfterTryDoubleAirplane() {
  const int i = tryDoubleAirplaneIndex_.value_or(currentAirplaneIndex);
  std::string_view counterKey;
  if (i == kLastTwoAdvertAeroplane) counterKey = keys::kLastAirplane;
  if (i == kSecondLastTwoAdvertAeroplane) counterKey = keys::kSecondLastAirplane;
  // Any other aeroplane has no counter, so the reward ends here with nothing written.
  if (counterKey.empty()) return;
  // The first advert brings the count to 1, and the redraw shows "1/2"; the second reaches 2 and
  // unlocks the aeroplane.
  if (addToCounter(world().store(), counterKey, 1) >= 2)
    unlockAirplane(i);
  else
    ChangeAirplane();
}

// One more advert toward unlocking every aircraft of a kind; the second unlocks them all for good.
bool Hangar::countTowardAll(std::string_view countKey, std::size_t count,
                            std::string (*boughtKey)(int), std::string_view event,
                            std::string_view unlockedKey, const Ref<SceneObject>& offer) {
  Store& store = world().store();
  // The count is stored even when this returns false, so the first advert still counts on a later
  // visit.
  if (addToCounter(store, countKey, 1) < 2) return false;
  // Each aircraft gets its own ownership flag, since the controls and the selection check read
  // those. The flag for the whole kind, written below, only keeps the offer hidden.
  for (std::size_t i = 0; i < count; ++i)
    store.writeInt(boughtKey(static_cast<int>(i)), 1);
  world().analytics().logEvent(event);
  store.writeInt(unlockedKey, 1);
  setActive(offer, false);
  return true;
}

void Hangar::AfterUnlockAllAirplanes() {
  // The result is not needed: the redraw is due either way, for the new "1/2" after the first
  // advert or for the changed controls after the second.
  countTowardAll(keys::kAllAirplaneCount, airplane.size(), keys::boughtAirplane,
                 events::kRewardedAirplaneAllUnlocked, keys::kUnlockedAirplanes,
                 unlockAirplanesButton);
  ChangeAirplane();
}

void Hangar::AfterUnlockAllHelicopters() {
  // The count key, list size, ownership key, event, flag and button must all belong to
  // helicopters; the types match those for aeroplanes, so a mix-up would compile.
  countTowardAll(keys::kAllHelicopterCount, helicopters.size(), keys::boughtHelicopter,
                 events::kRewardedHelicopterAllUnlocked, keys::kUnlockedHelicopters,
                 unlockHelicoptersButton);
  ChangeHelicopter();
}

}  // namespace aloft
