#pragma once
// A world with the scripted ad backend, the analytics recorder, known ad settings and one ad
// manager, for the tests of AdvertManager and its reward dispatch.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ads/scripted_ads.h"
#include "platform/analytics/analytics_recorder.h"
#include "platform/core/world.h"
#include "platform/settings/settings.h"
#include "services/advert_manager.h"

namespace aloft::testing {

inline AdSettings testAdSettings() {
  AdSettings a;
  a.serviceKey = std::string(86, 'K');
  a.appOpenAdUnitId = "a0a0a0a0a0a0a0a0";
  a.interstitialAdUnitId = "b1b1b1b1b1b1b1b1";
  a.rewardedAdUnitId = "c2c2c2c2c2c2c2c2";
  a.bannerAdUnitId = "d3d3d3d3d3d3d3d3";
  a.mrecAdUnitId = "e4e4e4e4e4e4e4e4";
  a.adPlatform = "TestPlatform";
  return a;
}

struct AdTestWorld : ::testing::Test {
  static constexpr double kDt = 0.25;  // exact in binary, so game times add up exactly

  World world;
  ScriptedAds& ads = install<Ads, ScriptedAds>();
  AnalyticsRecorder& analytics = install<Analytics, AnalyticsRecorder>();
  AdvertManager* manager = nullptr;

  template <class Base, class T>
  T& install() {
    auto owned = std::make_unique<T>();
    T& typed = *owned;
    world.installService<Base>(std::move(owned));
    return typed;
  }

  void SetUp() override {
    Settings settings;
    settings.ads = testAdSettings();
    world.installService(std::make_unique<SettingsService>(settings));
    world.log().capture(true);
  }

  // Adds a manager and runs the frame of its initialisation.
  AdvertManager& addManager(const std::string& name = "AdManager") {
    AdvertManager& added = world.createObject(name).addComponent<AdvertManager>();
    world.runFrame(kDt);
    return added;
  }
  // A manager past the service's initialised notification.
  AdvertManager& startManager() {
    manager = &addManager();
    deliver(ads.initialised, AdServiceConfiguration{});
    ads.clearCalls();
    world.log().clearCaptured();
    return *manager;
  }
  // Sends one notification and runs the frame at whose end it arrives.
  template <class... Args>
  void deliver(Notification<Args...>& notification, Args... args) {
    ads.send(notification, std::move(args)...);
    world.runFrame(kDt);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i)
      world.runFrame(kDt);
  }
  std::string unit(AdKind kind) const {
    const AdSettings a = testAdSettings();
    switch (kind) {
      case AdKind::AppOpen:
        return a.appOpenAdUnitId;
      case AdKind::Interstitial:
        return a.interstitialAdUnitId;
      case AdKind::Rewarded:
        return a.rewardedAdUnitId;
      case AdKind::Banner:
        return a.bannerAdUnitId;
      case AdKind::MRec:
        return a.mrecAdUnitId;
    }
    return "";
  }
  std::string call(std::string_view verb, AdKind kind) const {
    return std::string(verb) + " " + std::string(adFormatName(kind)) + " " + unit(kind);
  }
};

}  // namespace aloft::testing
