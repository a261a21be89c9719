/*
 * Checks what a world's audio makes audible, by mixing into a buffer and summing the squares of
 * its samples. The fixture registers clip recipes by name and attaches one source; tests set that
 * source or the world's audio, then call mixed() to render a stretch of sound, or runFrame() to
 * let time pass without rendering. Mixing also moves playback on, so two successive measurements
 * cover different stretches of a clip and are compared with a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"

namespace aloft {
namespace {

// Energy grows with the square of the volume: at half volume every sample is halved and the sum
// falls to 0.5 * 0.5 = 0.25, the factor the tests expect.
float energy(const std::vector<float>& samples) {
  return std::accumulate(samples.begin(), samples.end(), 0.0f,
                         [](float sum, float v) { return sum + v * v; });
}

struct AudioFixture : ::testing::Test {
  // Members are initialised in declaration order, so the world must come before the object and
  // source references taken from it.
  World world;
  SceneObject& object = world.createObject("Engine");
  AudioSource& source = object.addComponent<AudioSource>();
  std::vector<float> out = std::vector<float>(2048, 0.0f);
  AudioFixture() {
    ClipRecipes& recipes = world.types().content<ClipRecipes>();
    recipes.add("tone", [](int rate) { return wave(1.0f, rate); });
    recipes.add("blip", [](int rate) { return wave(0.2f, rate); });
    recipes.add("menu-music", [](int rate) { return wave(1.0f, rate); });
    source.clip.name = "tone";
  }
  static std::vector<float> wave(float seconds, int rate) {
    // The cast drops any fraction of a sample; 0.2 s at a rate of 44100 gives 8820 samples.
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
      samples[i] = 0.5f * std::sin(static_cast<float>(i) * 0.1f);
    return samples;
  }
  float mixed() {
    // Cleared on each call, so nothing left from an earlier mix counts towards this one.
    std::fill(out.begin(), out.end(), 0.0f);
    world.audio().mix(out, 44100);
    return energy(out);
  }
};

TEST_F(AudioFixture, PlayingSourceIsHeardUnlessSomethingSilencesIt) {
  EXPECT_EQ(mixed(), 0.0f) << "not playing yet";
  source.Play();
  EXPECT_GT(mixed(), 1.0f);
  const float full = mixed();
  source.volume = 0.5f;
  EXPECT_NEAR(mixed(), full * 0.25f, full * 0.05f);
  source.volume = 1.0f;
  // Each case starts audible, must fall to exactly zero, and must be audible again after its undo,
  // so one case cannot hide a failure in the next. Even if every mix used up 2048 samples, the 11
  // made since Play take 22528 of the 44100 in the one-second tone, which therefore does not run
  // out.
  for (const auto& [what, silence, undo] :
       std::vector<std::tuple<const char*, std::function<void()>, std::function<void()>>>{
           {"master volume 0", [&] { world.audio().setMasterVolume(0); },
            [&] { world.audio().setMasterVolume(1); }},
           {"listener paused", [&] { world.audio().setPaused(true); },
            [&] { world.audio().setPaused(false); }},
           {"muted", [&] { source.mute = true; }, [&] { source.mute = false; }},
           {"disabled", [&] { source.setEnabled(false); },
            [&] {
              source.setEnabled(true);
              // The other cases only lift what silenced the source; after disabling, the source is
              // also started again.
              source.Play();
            }}}) {
    silence();
    EXPECT_EQ(mixed(), 0.0f) << what;
    undo();
    EXPECT_GT(mixed(), 1.0f) << "after " << what;
  }
}

// What a front-end synthesised on its own thread joins the library, unless the clip was made first.
TEST_F(AudioFixture, ClipsMadeElsewhereJoinTheLibraryWithoutReplacingOnesMade) {
  Audio& audio = world.audio();
  ASSERT_NE(audio.recipes(), nullptr);
  // Asking for the clip here makes it, so the tone adopted below arrives second and must lose. Its
  // 10 samples would show in the length if it won.
  const std::size_t toneLength = audio.clip("tone")->samples.size();
  audio.adoptClip(synthesiseClip(*audio.recipes(), "blip", Audio::kClipRate));
  audio.adoptClip(AudioClip{"tone", Audio::kClipRate, std::vector<float>(10, 0.0f)});
  EXPECT_EQ(audio.clip("blip")->samples.size(),
            static_cast<std::size_t>(0.2f * static_cast<float>(Audio::kClipRate)));
  EXPECT_EQ(audio.clip("tone")->samples.size(), toneLength) << "the clip made first stays";
}

TEST_F(AudioFixture, AOneShotIsHeardAtTheEffectsVolumeAndEndsWithItsClip) {
  world.audio().playOnce("blip", 1.0f);
  world.audio().playOnce("no-such-clip");
  EXPECT_EQ(world.audio().voicesPlaying(), 1u) << "an unknown clip plays nothing";
  const float full = mixed();
  EXPECT_GT(full, 0.0f);
  world.audio().playOnce("blip", 1.0f);
  world.audio().setMix(1.0f, 0.5f);
  World other;  // the same stretch of the blip, heard at half the effects volume
  other.types().content<ClipRecipes>().add("blip", [](int rate) { return wave(0.2f, rate); });
  other.audio().setMix(1.0f, 0.5f);
  other.audio().playOnce("blip", 1.0f);
  std::vector<float> quieter(out.size(), 0.0f);
  other.audio().mix(quieter, 44100);
  // Both buffers hold the blip from its start, so 1% is tolerance enough here.
  EXPECT_NEAR(energy(quieter), full * 0.25f, full * 0.01f);
  // The cap of 200 mixes ends the loop even if a voice never finishes; the check after it then
  // fails.
  for (int i = 0; i < 200 && world.audio().voicesPlaying() > 0; ++i)
    mixed();
  EXPECT_EQ(world.audio().voicesPlaying(), 0u) << "gone once its clip has played";
  EXPECT_EQ(mixed(), 0.0f);
}

TEST_F(AudioFixture, ThePlayersMixScalesMusicAndEffectsApart) {
  // Looping keeps the source sounding through all the mixes below.
  source.loop = true;
  source.Play();
  mixed();  // past the clip's start
  const float full = mixed();
  world.audio().setMix(1.0f, 0.5f);
  EXPECT_NEAR(mixed(), full * 0.25f, full * 0.05f) << "an effect at half volume";
  struct Case {
    const char* clip;
    float music, effects;
    bool heard;
  };
  // Both clips are the same wave, so only the name can decide which of the two volumes applies.
  // Each case sets one volume to 0 and the other to 1.
  for (const Case& c :
       {Case{"tone", 1.0f, 0.0f, false}, Case{"tone", 0.0f, 1.0f, true},
        Case{"menu-music", 0.0f, 1.0f, false}, Case{"menu-music", 1.0f, 0.0f, true}}) {
    // The name changes while the source plays, with no new Play, and the next mix must already use
    // the new clip.
    source.clip.name = c.clip;
    world.audio().setMix(c.music, c.effects);
    EXPECT_EQ(mixed() > 0.0f, c.heard) << c.clip << " " << c.music << "/" << c.effects;
  }
}

// Without a device nobody hears a clip: one whose recipe says how long it lasts is not made, yet
// plays and ends after that length as it would be heard; the first mix makes it.
TEST_F(AudioFixture, WithoutADeviceAClipOfKnownLengthIsTimedWithoutBeingMade) {
  static int made = 0;
  // The static count outlives a run of the test, so it is reset in case the test is repeated in
  // one process.
  made = 0;
  world.types().content<ClipRecipes>().add("chime", {[](int rate) {
                                                       ++made;
                                                       return wave(0.3f, rate);
                                                     },
                                                     0.3f});
  EXPECT_NEAR(world.audio().clipLength("chime"), 0.3, 1e-4);
  source.clip.name = "chime";
  source.Play();
  world.audio().playOnce("chime");
  world.runFrame(0.2);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(world.audio().voicesPlaying(), 1u);
  // 0.2 s in, the 0.3 s clip was still playing; at 0.4 s both the source and the one-shot are past
  // its end.
  world.runFrame(0.2);
  EXPECT_FALSE(source.isPlaying()) << "ended after its length";
  EXPECT_EQ(world.audio().voicesPlaying(), 0u);
  EXPECT_EQ(made, 0);
  world.audio().playOnce("chime");
  EXPECT_GT(mixed(), 0.0f);
  EXPECT_EQ(made, 1) << "made once a device mixes it";
  EXPECT_EQ(world.audio().clip("chime")->samples.size(),
            ClipRecipe(world.types().content<ClipRecipes>().find("chime")->make, 0.3f)
                .sampleCount(Audio::kClipRate));
}

TEST_F(AudioFixture, ClipThatDoesNotLoopStopsAtItsEndAndDeactivationStopsAnyClip) {
  source.clip.name = "blip";
  source.Play();
  const double length = world.audio().clip("blip")->length();
  world.runFrame(length * 0.5);
  EXPECT_TRUE(source.isPlaying());
  // Half a length and then a whole one make 1.5 lengths, past the end of a clip that does not
  // loop.
  world.runFrame(length);
  EXPECT_FALSE(source.isPlaying());
  source.clip.name = "tone";
  source.loop = true;
  source.Play();
  // Three times the length of the tone, so only looping can keep it playing.
  world.runFrame(3.0);
  EXPECT_TRUE(source.isPlaying());
  object.setActive(false);
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  EXPECT_FALSE(source.isPlaying()) << "an inactive source does not start";
}

}  // namespace
}  // namespace aloft
