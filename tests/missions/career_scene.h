#pragma once
// The real Career scene in a headless world: the in-memory store, the scripted ad backend and the
// analytics recorder, driven through the same click queue the command line uses.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "flight/aeroplane_controller.h"
#include "game/game_types.h"
#include "missions/career_manager.h"
#include "platform/ads/scripted_ads.h"
#include "platform/analytics/analytics_recorder.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/settings/settings.h"
#include "platform/store/memory_store.h"
#include "platform/ui/click_queue.h"
#include "services/ad_test_world.h"

namespace aloft::test {

// What a model looks like as drawn: the mesh and material of every part that shows, in order.
inline std::vector<std::pair<std::size_t, Material>> looks(const SceneObject& model) {
  std::vector<std::pair<std::size_t, Material>> parts;
  std::vector<const SceneObject*> open{&model};
  while (!open.empty()) {
    const SceneObject* o = open.back();
    open.pop_back();
    if (!o->activeInHierarchy()) continue;
    if (const MeshRenderer* r = o->component<MeshRenderer>(); r && r->enabled())
      parts.emplace_back(static_cast<std::size_t>(r->mesh), r->material);
    for (std::size_t i = 0; i < o->childCount(); ++i)
      open.push_back(&o->child(i));
  }
  return parts;
}

// A mode's name in test names, from its scene's.
inline std::string modeName(const std::string& scene) {
  return scene == "1st Mode" ? "Career" : scene == "2ndMode" ? "Survival" : "Rescue";
}

struct CareerScene : ::testing::Test {
  static constexpr double kDt = 0.02;  // one physics step per frame

  World world;
  MemoryStore& store = install<Store, MemoryStore>();
  ScriptedAds& ads = install<Ads, ScriptedAds>();
  AnalyticsRecorder& analytics = install<Analytics, AnalyticsRecorder>();
  ClickQueue clicks;

  template <class Base, class T>
  T& install() {
    auto owned = std::make_unique<T>();
    T& typed = *owned;
    world.installService<Base>(std::move(owned));
    return typed;
  }

  void SetUp() override {
    Settings settings;
    settings.ads = testing::testAdSettings();
    world.installService(std::make_unique<SettingsService>(settings));
    world.log().capture(true);
    registerAllTypes(world.types());
    world.scenes().setAssets(ALOFT_ASSETS);
    ASSERT_EQ(world.scenes().readBuildList(), "");
  }

  // Starts the scene at a level with a coin balance; the ad service reports itself ready.
  void play(int levelIndex, int coins = 0, const std::string& scene = "1st Mode") {
    store.writeInt("currentlvlindex", levelIndex);
    store.writeInt("CoinCount", coins);
    ASSERT_EQ(world.scenes().loadNow(scene), "");
    ads.send(ads.initialised, AdServiceConfiguration{});
    frame();
  }

  void frame() {
    clicks.poll(world);
    world.runFrame(kDt);
  }
  bool runUntil(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds && !done(); t += kDt)
      frame();
    return done();
  }
  void wait(double seconds) {
    runUntil([] { return false; }, seconds);
  }
  // Clicks the button at `path` once it is ready, as --click does.
  bool click(const std::string& path) {
    clicks.push(path);
    const bool done = runUntil([this] { return clicks.empty(); }, 30.0);
    frame();
    return done;
  }

  CareerManager& manager() { return *live<CareerManager>(world); }
  static bool on(const Ref<SceneObject>& object) { return object && object->activeInHierarchy(); }
  SceneObject* find(const std::string& path) { return world.findPath(path); }

  AeroplaneController* aircraft() {
    for (Behaviour* b : world.behaviours())
      if (auto* plane = dynamic_cast<AeroplaneController*>(b); plane && plane->isActiveAndEnabled())
        return plane;
    return nullptr;
  }

  // Waits out the intro, closes the objective panel and starts the engine.
  void readyToFly() {
    ASSERT_TRUE(runUntil([this] { return on(manager().ObjPanel); }, 15.0));
    ASSERT_TRUE(click("/Canvas/Objective Panel/Close"));
    EXPECT_FALSE(on(manager().ObjPanel));
    ASSERT_TRUE(click("/Canvas/Start Engine"));
    ASSERT_TRUE(runUntil([this] { return on(manager().cf2); }, 2.0));
  }

  // Puts the aircraft into the volume at `path`, by way of a point high above the course, so that
  // the jump sweeps through no other volume.
  void flyInto(const std::string& path) {
    SceneObject* gate = find(path);
    ASSERT_NE(gate, nullptr) << path;
    AeroplaneController* plane = aircraft();
    ASSERT_NE(plane, nullptr);
    Rigidbody& body = *plane->object().component<Rigidbody>();
    const glm::vec3 target = gate->transform().position();
    const glm::vec3 high(0.0f, 800.0f, 0.0f);
    for (const glm::vec3& at : {body.position() + high, target + high, target}) {
      body.setPosition(at);
      body.setVelocity(glm::vec3(0.0f, 0.0f, 60.0f));
      frame();
    }
    frame();
  }

  std::string rewardedUnit() const { return testing::testAdSettings().rewardedAdUnitId; }
  // The rewarded advert just asked for is watched to the end.
  void watchRewarded() {
    ads.send(ads.rewarded.rewardReceived, rewardedUnit(), AdReward{}, AdInfo{});
    frame();
  }
};

}  // namespace aloft::test
