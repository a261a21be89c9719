#pragma once
// The ad mediation service: initialisation, app-open, interstitial and rewarded adverts (load,
// is-ready, show) and two ad views, the banner and the medium rectangle (create, show, hide).
// Every outcome comes back as a notification. Backends never raise a notification from inside a
// call: they queue it, and the world's end of frame delivers the queue on the main thread, so
// handlers run between frames and may change the game freely.
//
// Backends: TestAdNetwork (the default; test adverts drawn by the front-end, or watched by no one
// in headless runs) and ScriptedAds (tests decide every notification).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/notification.h"
#include "platform/core/service.h"

namespace aloft {

enum class AdKind { AppOpen, Interstitial, Rewarded, Banner, MRec };
// The ad format text of an advert of this kind ("APPOPEN", "INTER", "REWARDED", "BANNER", "MREC").
std::string_view adFormatName(AdKind kind);
bool isFullscreen(AdKind kind);

enum class AdViewPosition { TopCenter, BottomLeft };

enum class AdErrorCode {
  Unspecified,
  NoFill,
  NetworkError,
  NetworkTimeout,
  NoNetwork,
  AdNotReady,
  FullscreenAdAlreadyShowing,
  InvalidAdUnitId,
};
// The symbolic name logs write ("NoFill", ...).
std::string_view errorCodeName(AdErrorCode code);

// What the service tells about one advert.
struct AdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;
  std::string networkName;  // the network that served the impression
  double revenue = 0.0;     // US dollars
  std::string toString() const;
};

struct AdError {
  AdErrorCode code = AdErrorCode::Unspecified;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

// Who sees the adverts: in headless runs no one does, and the backend decides alone how each ends.
enum class AdViewer {
  NoOne,   // headless: the backend watches and closes adverts itself
  Person,  // a front-end draws adverts; the player closes them
};

// What a person would see of the adverts now; the front-end draws it from the frame snapshot.
struct AdScreen {
  struct Fullscreen {
    AdKind kind = AdKind::Interstitial;
    std::string networkName;
    double secondsLeft = 0.0;  // countdown; 0 once watched to the end
    // Rewarded adverts may be closed only once their countdown has run out.
    bool closable() const { return kind != AdKind::Rewarded || secondsLeft <= 0.0; }
  };
  std::optional<Fullscreen> fullscreen;  // covers the whole game while set
  bool banner = false;                   // the strip at the top centre
  bool mrec = false;                     // the rectangle at the bottom left
};

struct AdServiceConfiguration {
  bool testMode = true;
};

// The notifications of one kind of advert; the ad views raise only loaded, load failed, clicked
// and revenue paid.
struct AdNotifications {
  Notification<std::string, AdInfo> loaded;
  Notification<std::string, AdError> loadFailed;
  Notification<std::string, AdError, AdInfo> displayFailed;
  Notification<std::string, AdInfo> displayed;
  Notification<std::string, AdInfo> clicked;
  Notification<std::string, AdInfo> hidden;
  Notification<std::string, AdReward, AdInfo> rewardReceived;
  Notification<std::string, AdInfo> revenuePaid;
};

class Ads : public Service {
 public:
  Notification<AdServiceConfiguration> initialised;
  AdNotifications appOpen;
  AdNotifications interstitial;
  AdNotifications rewarded;
  AdNotifications banner;
  AdNotifications mrec;
  AdNotifications& notificationsOf(AdKind kind);

  virtual void setServiceKey(const std::string& key) = 0;
  virtual void initialise() = 0;

  // App-open, interstitial and rewarded adverts. A load ends in a loaded or a load-failed
  // notification; isReady is true only for a loaded advert not yet shown.
  virtual void load(AdKind kind, const std::string& adUnitId) = 0;
  virtual bool isReady(AdKind kind, const std::string& adUnitId) const = 0;

  // Banner and MRec: create starts loading the view, which stays hidden until shown.
  virtual void create(AdKind kind, const std::string& adUnitId, AdViewPosition position) = 0;
  virtual void hide(AdKind kind, const std::string& adUnitId) = 0;

  // Every kind: shows the advert (full-screen kinds) or the view (banner, MRec).
  virtual void show(AdKind kind, const std::string& adUnitId) = 0;

  // ---- The front-end's side: what it draws and what the player does ----
  virtual AdScreen screen() const { return {}; }
  // The same into `out`, reusing the room its text already has (the frame snapshot's, each frame).
  virtual void screenInto(AdScreen& out) const { out = screen(); }
  // The close button of the full-screen advert on show.
  virtual void closeAdvert() {}
  // The player clicks the full-screen advert on show, or the banner or MRec.
  virtual void click(AdKind) {}
  virtual void setViewer(AdViewer) {}
  virtual AdViewer viewer() const { return AdViewer::NoOne; }
  virtual bool fullscreenShowing() const { return screen().fullscreen.has_value(); }

  // Advances the backend's own clock and timers, then delivers every queued notification.
  void endOfFrame(World& world) final;

 protected:
  // Queues a notification for the next delivery.
  template <class... Args>
  void post(Notification<Args...>& notification, Args... args) {
    queue_.push_back([&notification, args...] { notification.raise(args...); });
  }
  virtual void advance(World&) {}
  void deliverQueued();

 private:
  std::vector<std::function<void()>> queue_;
};

}  // namespace aloft
