#pragma once
// The sound service: the clip library (synthesised by name from the world's clip recipes on first
// use; a front-end with a sound device makes them all at start-up), the master volume, the global
// pause, and the mixer that turns the playing sources into samples for whatever device the
// front-end has.
//
// Without a device (headless runs, tests) the play positions move on with real time at the end of
// every frame, so a clip that does not loop stops after its length just the same; the lengths come
// from the recipes, so no clip is made that nobody hears.

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/handle.h"
#include "platform/core/service.h"

namespace aloft {

class AudioSource;

class Audio : public Service {
 public:
  static constexpr int kClipRate = 22050;  // samples per second of the synthesised clips

  // Where clips come from; the world hands its table in when it makes this service.
  void useRecipes(const ClipRecipes& recipes) { recipes_ = &recipes; }
  // The clip of that name, synthesised now if need be; null for a name the game has not.
  const AudioClip* clip(const std::string& name);
  // Seconds the clip of that name lasts (0 for a name the game has not), made only when its
  // recipe does not say.
  double clipLength(const std::string& name);
  // The recipes in use, for a front-end that synthesises the clips on a thread of its own.
  const ClipRecipes* recipes() const { return recipes_; }
  // A clip synthesised elsewhere joins the library; one of that name already made stays.
  void adoptClip(AudioClip clip);

  float masterVolume() const { return masterVolume_; }
  void setMasterVolume(float volume);
  // The player's mix, under the master volume: clips whose name ends in "music" play at the
  // music volume, every other clip at the effects volume (0..1 each, default 1).
  void setMix(float music, float effects);
  float musicVolume() const { return musicVolume_; }
  float effectsVolume() const { return effectsVolume_; }
  static bool isMusic(std::string_view clipName);
  // The listener's pause: every source holds its place and nothing is heard.
  bool paused() const { return paused_; }
  void setPaused(bool paused) { paused_ = paused; }

  // Plays a clip once from its start, belonging to no scene object (a button's click); it mixes
  // like an effects source at `volume` (0..1) and ends with its clip.
  void playOnce(const std::string& clipName, float volume = 1.0f);
  std::size_t voicesPlaying() const { return voices_.size(); }
  // Ends every clip playOnce started (a replay moved many frames at once: not all heard at once).
  void endVoices() { voices_.clear(); }

  void add(AudioSource& source);
  void remove(AudioSource& source);

  // Mixes every playing source into `out` (mono, added onto what is there) at `rate`, and moves
  // their play positions on by the length of `out`.
  void mix(std::span<float> out, int rate);
  // A device is pulling samples through mix(); the frame clock stops moving the sources.
  void setDeviceDriven(bool driven) { deviceDriven_ = driven; }

  void endOfFrame(World& world) override;

 private:
  const ClipRecipes* recipes_ = nullptr;
  std::map<std::string, AudioClip, std::less<>> clips_;
  struct Voice {
    const std::string* name = nullptr;  // the recipe table's, which lives as long as the game
    const AudioClip* clip = nullptr;    // made once a device mixes it
    double length = 0.0;
    float volume = 1.0f;
    double at = 0.0;  // seconds into the clip
  };
  void mixVoices(std::span<float> out, int rate);
  void advanceVoices(double seconds);

  std::vector<Ref<AudioSource>> sources_;  // walked in place: a frame builds no list of them
  std::vector<Voice> voices_;
  float masterVolume_ = 1.0f;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  bool paused_ = false;
  bool deviceDriven_ = false;
};

}  // namespace aloft
