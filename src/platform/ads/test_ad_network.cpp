/*
 * Simulates an ad network on a clock that moves only in advance. Requests set flags and due times
 * in one slot per advert kind, and advance turns those that have fallen due into queued
 * notifications. A full-screen advert leaves its loaded slot for the single onShow_ record, which
 * lasts until closeAdvert or, with no viewer, advance ends it. A banner or MRec stays in its slot
 * and is visible once created, loaded and shown, whether the load or the show comes first.
 */
#include "platform/ads/test_ad_network.h"

#include <algorithm>

#include "platform/core/world.h"

namespace aloft {

std::optional<AdFill> adFillNamed(std::string_view name) {
  if (name == "fill") return AdFill::Fill;
  if (name == "nofill") return AdFill::NoFill;
  if (name == "close") return AdFill::Close;
  return std::nullopt;
}

TestAdNetwork::TestAdNetwork(TestNetworkSettings settings, AdFill fill, AdViewer viewer)
    : settings_(std::move(settings)), fill_(fill), viewer_(viewer) {}

void TestAdNetwork::setServiceKey(const std::string& key) {
  serviceKey_ = key;
}

void TestAdNetwork::initialise() {
  // A repeated call neither restarts the delay nor initialises twice. With the default delay of
  // 0.2, a call when now_ is 3.0 falls due at 3.2.
  if (!initialiseAt_ && !initialised_) initialiseAt_ = now_ + settings_.initialiseDelay;
}

void TestAdNetwork::load(AdKind kind, const std::string& adUnitId) {
  if (kind == AdKind::AppOpen && appOpenForgone_) return;
  Slot& s = slot(kind);
  // A load already under way or an advert already waiting answers this request too.
  if (s.state != LoadState::Idle) return;
  s.adUnitId = adUnitId;
  s.state = LoadState::Loading;
  s.dueAt = now_ + settings_.loadDelay;
}

bool TestAdNetwork::isReady(AdKind kind, const std::string& adUnitId) const {
  const Slot& s = slot(kind);
  // The unit must match as well: a slot loaded for one unit answers false for another.
  return s.state == LoadState::Loaded && s.adUnitId == adUnitId;
}

void TestAdNetwork::create(AdKind kind, const std::string& adUnitId, AdViewPosition position) {
  Slot& s = slot(kind);
  s.created = true;
  s.position = position;
  s.adUnitId = adUnitId;
  // The load starts afresh even over a loaded view, which is therefore invisible until finishLoad
  // succeeds.
  s.state = LoadState::Loading;
  s.dueAt = now_ + settings_.loadDelay;
}

void TestAdNetwork::hide(AdKind kind, const std::string&) {
  Slot& s = slot(kind);
  s.shown = false;
  // Clearing this makes the next show a new showing with its own payment; showing again without a
  // hide pays nothing more.
  s.paid = false;
}

void TestAdNetwork::show(AdKind kind, const std::string& adUnitId) {
  if (!isFullscreen(kind)) {
    Slot& s = slot(kind);
    s.shown = true;
    // Pays now only if the view has loaded; otherwise finishLoad pays when the load succeeds.
    payForView(kind, s);
    return;
  }
  AdNotifications& n = notificationsOf(kind);
  const AdInfo info{adUnitId, std::string(adFormatName(kind)), "", 0.0};
  // Tested before readiness, and without touching the slot, so a loaded advert refused here can
  // still be shown later.
  if (onShow_) {
    post(n.displayFailed, adUnitId,
         AdError{AdErrorCode::FullscreenAdAlreadyShowing, "Another advert is on show"}, info);
    return;
  }
  if (!isReady(kind, adUnitId)) {
    post(n.displayFailed, adUnitId, AdError{AdErrorCode::AdNotReady, "No advert is loaded"}, info);
    return;
  }
  // Freeing the slot makes isReady false and lets the next advert load while this one is still on
  // show.
  slot(kind).state = LoadState::Idle;
  const AdInfo paid = impression(kind, adUnitId);
  // Shown at 10.0 with the default 5 seconds, the advert ends its countdown at 15.0.
  onShow_ = OnShow{kind, paid, now_ + settings_.advertSeconds,
                   viewer_ == AdViewer::NoOne && fill_ == AdFill::Close};
  post(n.displayed, adUnitId, paid);
  post(n.revenuePaid, adUnitId, paid);
}

std::optional<TestAdNetwork::FullscreenAdvert> TestAdNetwork::showing() const {
  if (!onShow_) return std::nullopt;
  return FullscreenAdvert{onShow_->kind, onShow_->info, std::max(0.0, onShow_->endsAt - now_)};
}

AdScreen TestAdNetwork::screen() const {
  AdScreen out;
  screenInto(out);
  return out;
}

void TestAdNetwork::screenInto(AdScreen& out) const {
  if (onShow_) {  // straight from the advert on show: no copy of its whole impression
    AdScreen::Fullscreen& shown = out.fullscreen ? *out.fullscreen : out.fullscreen.emplace();
    shown.kind = onShow_->kind;
    shown.networkName.assign(onShow_->info.networkName);
    shown.secondsLeft = std::max(0.0, onShow_->endsAt - now_);
  } else {
    out.fullscreen.reset();
  }
  out.banner = viewVisible(AdKind::Banner);
  out.mrec = viewVisible(AdKind::MRec);
}

void TestAdNetwork::closeAdvert() {
  // For the advert shown at 10.0, closing at 14.9 counts as unwatched and closing at 15.0 as
  // watched to the end.
  if (onShow_) finishAdvert(now_ >= onShow_->endsAt);
}

void TestAdNetwork::click(AdKind kind) {
  if (isFullscreen(kind)) {
    if (onShow_ && onShow_->kind == kind)
      post(notificationsOf(kind).clicked, onShow_->info.adUnitIdentifier, onShow_->info);
    return;
  }
  if (viewVisible(kind)) {
    const Slot& s = slot(kind);
    post(notificationsOf(kind).clicked, s.adUnitId,
         AdInfo{s.adUnitId, std::string(adFormatName(kind)), "", 0.0});
  }
}

bool TestAdNetwork::viewVisible(AdKind kind) const {
  const Slot& s = slot(kind);
  return s.created && s.shown && s.state == LoadState::Loaded;
}

AdViewPosition TestAdNetwork::viewPosition(AdKind kind) const {
  return slot(kind).position;
}

void TestAdNetwork::advance(World& world) {
  // Calls made between two ends of frame are timed from the earlier one, because now_ changes only
  // here.
  now_ = world.time().realTime();
  if (initialiseAt_ && now_ >= *initialiseAt_) {
    initialiseAt_.reset();
    initialised_ = true;  // once per run
    post(initialised, AdServiceConfiguration{});
  }
  for (std::size_t k = 0; k < slots_.size(); ++k) {
    Slot& s = slots_[k];
    if (s.state == LoadState::Loading && now_ >= s.dueAt) finishLoad(static_cast<AdKind>(k), s);
  }
  // With a person watching, the advert stays after its countdown until closeAdvert is called.
  if (onShow_ && viewer_ == AdViewer::NoOne) {
    if (onShow_->closeAtOnce)
      finishAdvert(false);
    else if (now_ >= onShow_->endsAt)
      finishAdvert(true);
  }
}

void TestAdNetwork::finishLoad(AdKind kind, Slot& s) {
  AdNotifications& n = notificationsOf(kind);
  if (fill_ == AdFill::NoFill) {
    s.state = LoadState::Idle;
    post(n.loadFailed, s.adUnitId, AdError{AdErrorCode::NoFill, "No advert to show"});
    return;
  }
  s.state = LoadState::Loaded;
  post(n.loaded, s.adUnitId, AdInfo{s.adUnitId, std::string(adFormatName(kind)), "", 0.0});
  // A view shown before its load ended becomes visible here, so its payment falls due now.
  // Full-screen kinds are paid in show instead.
  payForView(kind, s);
}

void TestAdNetwork::payForView(AdKind kind, Slot& s) {
  if (isFullscreen(kind) || !viewVisible(kind) || s.paid) return;
  s.paid = true;
  post(notificationsOf(kind).revenuePaid, s.adUnitId, impression(kind, s.adUnitId));
}

void TestAdNetwork::finishAdvert(bool watchedToEnd) {
  // Copied because the reset destroys the record, while the notifications below still need its
  // unit and info.
  const OnShow ended = *onShow_;
  onShow_.reset();
  AdNotifications& n = notificationsOf(ended.kind);
  const std::string& unit = ended.info.adUnitIdentifier;
  // Queued before hidden, so handlers learn of the reward before they learn that the advert has
  // closed.
  if (ended.kind == AdKind::Rewarded && watchedToEnd)
    post(n.rewardReceived, unit, AdReward{"Reward", 1}, ended.info);
  post(n.hidden, unit, ended.info);
}

// The counter is shared by all kinds: with two networks, successive impressions take entries 0, 1,
// 0. An empty list leaves the network name empty.
AdInfo TestAdNetwork::impression(AdKind kind, const std::string& adUnitId) {
  std::string network;
  if (!settings_.networks.empty()) {
    network = settings_.networks[nextNetwork_ % settings_.networks.size()];
    ++nextNetwork_;
  }
  return AdInfo{adUnitId, std::string(adFormatName(kind)), network, settings_.revenue};
}

}  // namespace aloft
