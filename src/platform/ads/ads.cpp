/*
 * Maps advert kinds and error codes to their text, picks the notification set of a kind, and runs
 * the end-of-frame step shared by the ad backends. A backend posts closures into the queue;
 * endOfFrame() first lets it advance its timers and then calls the closures in the order they were
 * posted.
 */
#include "platform/ads/ads.h"

#include <fmt/format.h>

#include "platform/ads/test_ad_network.h"
#include "platform/core/world.h"

namespace aloft {

Ads& World::ads() {
  return service<Ads, TestAdNetwork>();
}

std::string_view adFormatName(AdKind kind) {
  switch (kind) {
    case AdKind::AppOpen:
      return "APPOPEN";
    case AdKind::Interstitial:
      return "INTER";
    case AdKind::Rewarded:
      return "REWARDED";
    case AdKind::Banner:
      return "BANNER";
    case AdKind::MRec:
      return "MREC";
  }
  return "UNKNOWN";
}

// The backends branch on this: these kinds are used up by a show, while the banner and MRec are
// views that can be shown and hidden.
bool isFullscreen(AdKind kind) {
  return kind == AdKind::AppOpen || kind == AdKind::Interstitial || kind == AdKind::Rewarded;
}

std::string_view errorCodeName(AdErrorCode code) {
  switch (code) {
    case AdErrorCode::Unspecified:
      return "Unspecified";
    case AdErrorCode::NoFill:
      return "NoFill";
    case AdErrorCode::NetworkError:
      return "NetworkError";
    case AdErrorCode::NetworkTimeout:
      return "NetworkTimeout";
    case AdErrorCode::NoNetwork:
      return "NoNetwork";
    case AdErrorCode::AdNotReady:
      return "AdNotReady";
    case AdErrorCode::FullscreenAdAlreadyShowing:
      return "FullscreenAdAlreadyShowing";
    case AdErrorCode::InvalidAdUnitId:
      return "InvalidAdUnitId";
  }
  return "Unspecified";
}

std::string AdInfo::toString() const {
  return fmt::format("[AdInfo adUnitIdentifier: {}, adFormat: {}, networkName: {}, revenue: {}]",
                     adUnitIdentifier, adFormat, networkName, revenue);
}

// Returns the member itself, not a copy, because post() keeps a reference to the notification
// until delivery.
AdNotifications& Ads::notificationsOf(AdKind kind) {
  switch (kind) {
    case AdKind::AppOpen:
      return appOpen;
    case AdKind::Interstitial:
      return interstitial;
    case AdKind::Rewarded:
      return rewarded;
    case AdKind::Banner:
      return banner;
    case AdKind::MRec:
      return mrec;
  }
  return appOpen;
}

void Ads::endOfFrame(World& world) {
  // Advancing first lets an outcome that falls due in this frame reach its handlers in the same
  // frame.
  advance(world);
  deliverQueued();
}

void Ads::deliverQueued() {
  // Notifications that handlers cause now wait for the next delivery.
  std::vector<std::function<void()>> due;
  // The swap leaves the member queue empty, so a handler that posts does not grow the vector being
  // looped over.
  due.swap(queue_);
  for (const auto& deliver : due)
    deliver();
}

}  // namespace aloft
