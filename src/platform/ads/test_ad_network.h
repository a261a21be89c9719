#pragma once
// The local test ad network, the default ad backend. Adverts "load" after a short delay and are
// test adverts the front-end draws: app-open, interstitial and rewarded adverts as one full-screen
// advert with a countdown and a close button, the banner as a strip at the top centre, the MRec at
// the bottom left. A rewarded advert grants its reward only when it is closed after the countdown.
// Every impression is paid for, by a network taken in turn from a configurable list.
//
// When no person watches (headless runs), the fill mode decides alone: Fill loads every advert and
// watches each to the end, NoFill fails every load with a no-fill error, Close loads every advert
// and closes each at once, before any reward.
//
// Its clock is the world's real time as of the last end of frame, so adverts also load and count
// down while the game is paused.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ads.h"

namespace aloft {

enum class AdFill { Fill, NoFill, Close };
// "fill", "nofill", "close"; null for any other name.
std::optional<AdFill> adFillNamed(std::string_view name);

struct TestNetworkSettings {
  double initialiseDelay = 0.2;  // seconds of real time until the initialised notification
  double loadDelay = 0.5;        // seconds of real time from a load request to its outcome
  double advertSeconds = 5.0;    // countdown of a full-screen advert
  double revenue = 0.002;        // US dollars per impression
  std::vector<std::string> networks{"Aloft Test Network", "AdMob"};  // taken in turn
};

class TestAdNetwork : public Ads {
 public:
  explicit TestAdNetwork(TestNetworkSettings settings = {}, AdFill fill = AdFill::Fill,
                         AdViewer viewer = AdViewer::NoOne);

  void setServiceKey(const std::string& key) override;
  void initialise() override;
  void load(AdKind kind, const std::string& adUnitId) override;
  bool isReady(AdKind kind, const std::string& adUnitId) const override;
  void create(AdKind kind, const std::string& adUnitId, AdViewPosition position) override;
  void hide(AdKind kind, const std::string& adUnitId) override;
  void show(AdKind kind, const std::string& adUnitId) override;

  // ---- What the front-end draws and does ----
  struct FullscreenAdvert {
    AdKind kind = AdKind::Interstitial;
    AdInfo info;
    double secondsLeft = 0.0;  // countdown; 0 once the advert has been watched to the end
  };
  // The full-screen advert on show, if any.
  std::optional<FullscreenAdvert> showing() const;
  // The close button: ends the advert on show; a rewarded one grants only after its countdown.
  void closeAdvert() override;
  // The player clicks the advert on show (full-screen kinds) or the banner or MRec.
  void click(AdKind kind) override;
  // A banner or MRec that is created, loaded and shown.
  bool viewVisible(AdKind kind) const;
  AdViewPosition viewPosition(AdKind kind) const;
  void setViewer(AdViewer viewer) override { viewer_ = viewer; }
  AdViewer viewer() const override { return viewer_; }
  // The session this network stands in for has shown its app-open advert already (a replay of a
  // run that began mid-session): an app-open advert never loads.
  void forgoAppOpen() { appOpenForgone_ = true; }
  AdScreen screen() const override;
  void screenInto(AdScreen& out) const override;
  bool fullscreenShowing() const override { return onShow_.has_value(); }

  bool hasServiceKey() const { return !serviceKey_.empty(); }

 protected:
  void advance(World& world) override;

 private:
  enum class LoadState { Idle, Loading, Loaded };
  struct Slot {
    std::string adUnitId;
    LoadState state = LoadState::Idle;
    double dueAt = 0.0;  // when a load in progress ends
    bool created = false;
    bool shown = false;  // ad views: asked to show
    bool paid = false;   // ad views: the current showing was paid for
    AdViewPosition position = AdViewPosition::TopCenter;
  };
  struct OnShow {
    AdKind kind = AdKind::Interstitial;
    AdInfo info;
    double endsAt = 0.0;
    bool closeAtOnce = false;
  };

  Slot& slot(AdKind kind) { return slots_[static_cast<std::size_t>(kind)]; }
  const Slot& slot(AdKind kind) const { return slots_[static_cast<std::size_t>(kind)]; }
  void finishLoad(AdKind kind, Slot& s);
  void payForView(AdKind kind, Slot& s);
  void finishAdvert(bool watchedToEnd);
  AdInfo impression(AdKind kind, const std::string& adUnitId);

  TestNetworkSettings settings_;
  AdFill fill_;
  AdViewer viewer_;
  bool appOpenForgone_ = false;
  std::string serviceKey_;              // kept only to tell that one was set; never logged
  std::optional<double> initialiseAt_;  // when the pending initialisation completes
  bool initialised_ = false;
  std::array<Slot, 5> slots_{};
  std::optional<OnShow> onShow_;
  std::size_t nextNetwork_ = 0;
  double now_ = 0.0;
};

}  // namespace aloft
