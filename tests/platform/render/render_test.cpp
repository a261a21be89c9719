#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/keyframes.h"
#include "platform/render/particle_effect.h"
#include "platform/render/render_settings.h"

namespace aloft {
namespace {

TEST(ActiveCamera, HighestPriorityRendersAndGivesTheViewBackWhenDeactivated) {
  World world;
  EXPECT_EQ(activeCamera(world), nullptr);
  Camera& main = world.createObject("Main").addComponent<Camera>();
  SceneObject& introObject = world.createObject("Intro");
  Camera& intro = introObject.addComponent<Camera>();
  intro.priority = 5;
  EXPECT_EQ(activeCamera(world), &intro);
  // An inactive object takes its camera out of the choice, although its priority is still 5.
  introObject.setActive(false);
  EXPECT_EQ(activeCamera(world), &main);
  // Among equals the one activated last wins.
  Camera& other = world.createObject("Other").addComponent<Camera>();
  EXPECT_EQ(activeCamera(world), &other);
  // Switching a camera off and on counts as a new activation, which puts Main after Other.
  main.setEnabled(false);
  main.setEnabled(true);
  EXPECT_EQ(activeCamera(world), &main);
}

TEST(KeyframeTrack, PassesThroughItsKeysAndHoldsTheEnds) {
  // The keys are given in the order 2, 0, 1 s and the track sorts them by time, so it ends at 2 s
  // and samples correctly between them.
  KeyframeTrack track({{2.0f, glm::vec3(10, 0, 0), std::nullopt, std::nullopt},
                       {0.0f, glm::vec3(0, 0, 0), glm::vec3(0, 0, 0), std::nullopt},
                       {1.0f, glm::vec3(5, 5, 0), glm::vec3(0, 90, 0), std::nullopt}});
  EXPECT_FLOAT_EQ(track.duration(), 2.0f);
  for (const auto& [time, expected] :
       std::vector<std::pair<float, glm::vec3>>{{-1.0f, {0, 0, 0}},
                                                {0.0f, {0, 0, 0}},
                                                {1.0f, {5, 5, 0}},
                                                {2.0f, {10, 0, 0}},
                                                {9.0f, {10, 0, 0}}}) {
    const Pose p = track.sample(time);
    ASSERT_TRUE(p.position);
    EXPECT_NEAR(glm::distance(*p.position, expected), 0.0f, 1e-4f) << "at " << time;
    EXPECT_FALSE(p.scale) << "no key sets the scale";
  }
  // Halfway between headings of 0 and 90 degrees, the forward axis has turned 45 degrees from +Z
  // towards +X.
  const glm::vec3 heading = *track.sample(0.5f).rotation * glm::vec3(0, 0, 1);
  EXPECT_NEAR(glm::degrees(std::atan2(heading.x, heading.z)), 45.0f, 0.5f);
}

TEST(Animator, TriggerStartsItsClipAndAnUnknownTriggerIsLogged) {
  World world;
  world.log().capture(true);
  SceneObject& button = world.createObject("StartEngine");
  Animator& animator = button.addComponent<Animator>();
  animator.clips = {{"Up",
                     "handleup",
                     false,
                     {{0.0f, glm::vec3(0, -40, 0), std::nullopt, std::nullopt},
                      {0.5f, glm::vec3(0, 0, 0), std::nullopt, std::nullopt}}}};
  // A clip is found by its trigger, not by its name. Its first key is applied at once, so the
  // button is at -40 before any time passes.
  animator.SetTrigger("handleup");
  EXPECT_EQ(animator.currentClip(), "Up");
  EXPECT_FLOAT_EQ(button.transform().localPosition().y, -40.0f);
  // 1 s is twice the length of the clip, and the last key's 0 holds.
  animator.advance(1.0f);
  EXPECT_FLOAT_EQ(button.transform().localPosition().y, 0.0f);
  animator.SetTrigger("handledown");
  EXPECT_TRUE(world.log().contains("Animator on /StartEngine has no trigger \"handledown\""));
  EXPECT_EQ(animator.currentClip(), "Up");
  // The unknown trigger is counted too, although it changed no clip.
  EXPECT_EQ(animator.triggerCount(), 2);
}

// Where no frame is drawn the effect keeps its clock and makes no particles: it plays and ends
// when it would have.
TEST(ParticleEffect, OneShotEmitsForItsDurationThenEndsWhenTheLastParticleDies) {
  for (const bool drawn : {true, false}) {
    World world;
    renderSettings(world).setFramesDrawn(drawn);
    ParticleEffect& effect = world.createObject("Boom").addComponent<ParticleEffect>();
    effect.effect.style.rate = 0.0f;
    effect.effect.style.burst = 120;
    effect.effect.style.lifetime = 1.2f;
    effect.loop = false;
    effect.duration = 0.2f;
    effect.Play();
    EXPECT_EQ(static_cast<int>(effect.particles().size()), drawn ? effect.style().burst : 0);
    effect.simulate(0.3f);
    EXPECT_FALSE(effect.isEmitting()) << drawn;
    EXPECT_TRUE(effect.isPlaying()) << "particles still alive; drawn " << drawn;
    effect.simulate(effect.style().lifetime);
    EXPECT_FALSE(effect.isPlaying()) << drawn;
    EXPECT_TRUE(effect.particles().empty());
  }
}

TEST(ParticleEffect, LoopingEffectKeepsEmittingAtItsRateWithinTheCap) {
  World world;
  ParticleEffect& effect = world.createObject("Smoke").addComponent<ParticleEffect>();
  effect.maxParticles = 30;
  // This simulates 10 s without a call to Play, long enough for the cap of 30 to matter.
  for (int i = 0; i < 200; ++i)
    effect.simulate(0.05f);
  EXPECT_TRUE(effect.isEmitting());
  EXPECT_GT(effect.particles().size(), 10u);
  EXPECT_LE(effect.particles().size(), 30u);
}

TEST(ParticleEffect, LowGraphicsQualityEmitsFewerParticlesAndHighSmoothsEdges) {
  ParticleStyle boom;
  boom.burst = 120;
  boom.rate = 0.0f;
  std::vector<std::size_t> bursts;
  for (int quality : {2, 1, 0}) {
    // A new World for each quality keeps the settings and particles of one round out of the next.
    World world;
    renderSettings(world).setQuality(quality);
    ParticleEffect& effect = world.createObject("Boom").addComponent<ParticleEffect>();
    effect.effect = {"boom", boom};
    effect.Play();
    bursts.push_back(effect.particles().size());
    EXPECT_EQ(renderSettings(world).antialiasing(), quality == 2 ? 4 : 1) << quality;
  }
  // The list was filled for qualities 2, 1 and 0 in that order, so bursts[2] belongs to the lowest
  // quality.
  EXPECT_EQ(bursts[0], 120u);
  EXPECT_EQ(bursts[1], 120u) << "medium, the default, keeps every particle";
  EXPECT_LT(bursts[2], bursts[1]);
  EXPECT_GT(bursts[2], 0u) << "thinned, never gone";
}

}  // namespace
}  // namespace aloft
