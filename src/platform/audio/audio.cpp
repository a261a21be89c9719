/*
 * Mixes one-shot voices and registered AudioSources into a sample buffer, making clips from
 * recipes when first needed and caching them by name. Playback time has two drivers: mix advances
 * sounds by the length of the buffer it fills, while endOfFrame advances them by unscaled frame
 * time when no device drives the audio, so sounds run their course even without output.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/world.h"

namespace aloft {

Audio& World::audio() {
  if (Audio* found = findService<Audio>()) return *found;
  Audio& made = installService<Audio>(std::make_unique<Audio>());
  made.useRecipes(types().content<ClipRecipes>());
  return made;
}

// The cache comes before the recipes, so an adopted clip wins over a recipe of the same name. Null
// means that neither exists.
const AudioClip* Audio::clip(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return &it->second;
  if (!recipes_ || !recipes_->find(name)) return nullptr;
  return &clips_.emplace(name, synthesiseClip(*recipes_, name, kClipRate)).first->second;
}

double Audio::clipLength(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second.length();
  const ClipRecipe* recipe = recipes_ ? recipes_->find(name) : nullptr;
  if (!recipe) return 0.0;
  // With negative seconds the clip itself is made and measured; otherwise the sample count gives
  // the length without synthesis.
  if (recipe->seconds < 0.0f) return clip(name)->length();
  return static_cast<double>(recipe->sampleCount(kClipRate)) / kClipRate;
}

void Audio::adoptClip(AudioClip clip) {
  std::string name = clip.name;
  // emplace keeps an existing entry, so adopting a name already cached changes nothing.
  clips_.emplace(std::move(name), std::move(clip));
}

void Audio::setMasterVolume(float volume) {
  // NaN needs its own test because clamp would let it through.
  masterVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void Audio::add(AudioSource& source) {
  // A source listed twice would be mixed and advanced twice.
  for (const Ref<AudioSource>& s : sources_)
    if (s.get() == &source) return;
  sources_.emplace_back(&source);
}

void Audio::remove(AudioSource& source) {
  std::erase_if(sources_,
                [&](const Ref<AudioSource>& s) { return !s.get() || s.get() == &source; });
}

void Audio::setMix(float music, float effects) {
  auto level = [](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); };
  musicVolume_ = level(music);
  effectsVolume_ = level(effects);
}

bool Audio::isMusic(std::string_view clipName) {
  // Only the ending counts: "menu_music" is music, "music_box" an effect.
  return clipName.ends_with("music");
}

void Audio::playOnce(const std::string& clipName, float volume) {
  if (!recipes_) return;
  const std::size_t index = recipes_->indexOf(clipName);
  if (index >= recipes_->size()) return;
  Voice voice;
  // Points at the recipe's own name, since the caller's string may be gone when the voice is
  // mixed.
  voice.name = &recipes_->at(index).name;
  voice.length = clipLength(clipName);
  if (voice.length <= 0.0) return;
  voice.volume = std::clamp(volume, 0.0f, 1.0f);
  voices_.push_back(voice);
}

void Audio::mixVoices(std::span<float> out, int rate) {
  for (Voice& v : voices_) {
    if (!v.clip) v.clip = clip(*v.name);
    const float gain =
        v.volume * masterVolume_ * (isMusic(*v.name) ? musicVolume_ : effectsVolume_);
    const double step = 1.0 / rate;
    // A local position walks the buffer; v.at is left to advanceVoices, which endOfFrame also
    // uses.
    double at = v.at;
    for (float& sample : out) {
      const auto i = static_cast<std::size_t>(at * v.clip->sampleRate);
      if (i >= v.clip->samples.size()) break;
      sample += v.clip->samples[i] * gain;
      at += step;
    }
  }
}

void Audio::advanceVoices(double seconds) {
  for (Voice& v : voices_)
    v.at += seconds;
  std::erase_if(voices_, [](const Voice& v) { return v.at >= v.length; });
}

void Audio::mix(std::span<float> out, int rate) {
  // While paused, neither the buffer nor any position changes, so sounds resume where they
  // stopped.
  if (paused_ || rate <= 0) return;
  const double seconds = static_cast<double>(out.size()) / rate;
  // Samples are added to what out already holds. Mixing precedes advancing, or each new voice
  // would lose its first buffer's worth of sound.
  mixVoices(out, rate);
  advanceVoices(seconds);
  for (const Ref<AudioSource>& ref : sources_) {
    AudioSource* source = ref.get();
    if (!source || !source->isPlaying() || !source->isActiveAndEnabled()) continue;
    const AudioClip* c = clip(source->clip.name);
    if (!c || c->samples.empty()) {
      source->Stop();
      continue;
    }
    const double length = c->length();
    const float channel = isMusic(source->clip.name) ? musicVolume_ : effectsVolume_;
    const float gain =
        source->mute ? 0.0f : std::clamp(source->volume, 0.0f, 1.0f) * masterVolume_ * channel;
    const double step = std::max(0.0f, source->pitch) / rate;  // clip seconds per output sample
    double at = source->cursor();
    const auto count = static_cast<double>(c->samples.size());
    for (float& sample : out) {
      if (at >= length) {
        if (!source->loop) break;
        // Keeps the overshoot: in a clip of 2.0 seconds, 2.25 becomes 0.25.
        at = std::fmod(at, length);
      }
      // Linear interpolation between neighbouring clip samples.
      const double position = at * c->sampleRate;
      const auto i = static_cast<std::size_t>(position);
      const double frac = position - static_cast<double>(i);
      // The last sample blends into the first when looping, and otherwise into itself.
      const std::size_t j = (i + 1 < c->samples.size()) ? i + 1 : (source->loop ? 0 : i);
      // Position 10.25 takes 0.75 of sample 10 and 0.25 of sample 11. The min keeps a rounded-up
      // position inside the clip.
      const float value = static_cast<float>(
          c->samples[std::min<std::size_t>(i, count - 1)] * (1.0 - frac) + c->samples[j] * frac);
      sample += value * gain;
      at += step;
    }
    // Muted sources advance too, so unmuting picks up at the current point.
    source->advance(seconds, length);
  }
}

void Audio::endOfFrame(World& world) {
  // When a device drives the audio, mix does the advancing; doing it here as well would count the
  // time twice.
  if (deviceDriven_ || paused_) return;
  const double seconds = world.time().unscaledDeltaTime();
  advanceVoices(seconds);
  for (const Ref<AudioSource>& ref : sources_) {
    AudioSource* source = ref.get();
    if (!source || !source->isActiveAndEnabled()) continue;
    source->advance(seconds, clipLength(source->clip.name));
  }
}

}  // namespace aloft
