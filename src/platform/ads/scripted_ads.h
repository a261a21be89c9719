#pragma once
// The ad backend for tests: it records every call and raises nothing by itself. A test queues each
// notification with send() and lets it arrive at the next end of frame (or at once with
// deliverNow()), and decides with setReady() what isReady answers.
//
//   ads.setReady(AdKind::Rewarded, true);
//   ads.send(ads.rewarded.rewardReceived, unit, AdReward{}, AdInfo{});
//   world.runFrame(dt);  // the handlers run here

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ads.h"

namespace aloft {

class ScriptedAds : public Ads {
 public:
  // Every call in order: "setServiceKey", "initialise", "load REWARDED <unit>", "show BANNER
  // <unit>", "hide MREC <unit>", "create BANNER <unit> TopCenter"; isReady is not recorded.
  std::vector<std::string> calls;
  std::size_t count(std::string_view call) const;
  void clearCalls() { calls.clear(); }

  // What isReady answers for a kind; a show of a full-screen kind makes it false again.
  void setReady(AdKind kind, bool ready) { ready_[static_cast<std::size_t>(kind)] = ready; }
  std::string serviceKey;  // the last key set

  template <class... Args>
  void send(Notification<Args...>& notification, Args... args) {
    post(notification, std::move(args)...);
  }
  void deliverNow() { deliverQueued(); }

  void setServiceKey(const std::string& key) override;
  void initialise() override;
  void load(AdKind kind, const std::string& adUnitId) override;
  bool isReady(AdKind kind, const std::string& adUnitId) const override;
  void create(AdKind kind, const std::string& adUnitId, AdViewPosition position) override;
  void hide(AdKind kind, const std::string& adUnitId) override;
  void show(AdKind kind, const std::string& adUnitId) override;

  // What a front-end would draw; a test sets it. The close button is recorded as "close advert".
  AdScreen shown;
  AdScreen screen() const override { return shown; }
  void closeAdvert() override { calls.push_back("close advert"); }

 private:
  std::array<bool, 5> ready_{};
};

}  // namespace aloft
