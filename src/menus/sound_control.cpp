#include "menus/sound_control.h"

#include "platform/core/world.h"
#include "platform/store/store.h"
#include "progress/keys.h"
#include "progress/player_sound.h"

namespace aloft {

void SoundControl::describe(TypeBuilder<SoundControl>& type) {
  type.field("muted", &SoundControl::muted);
  type.field("muteButton", &SoundControl::muteButton).required();
  type.field("enableButton", &SoundControl::enableButton).required();
  type.operation("onClick", &SoundControl::onClick);
}

void SoundControl::show(bool silent) {
  setActive(muteButton, silent);
  setActive(enableButton, !silent);
}

// With no stored choice the buttons stay as the scene has them (sound on). The volume always
// follows the choice: a menu reached from a paused level (volume 0) would otherwise stay silent
// while its switch says the sound is on.
void SoundControl::initialise() {
  const std::string stored = world().store().readString(keys::kSound);
  if (stored == kSoundMuted || stored == kSoundEnabled) show(stored == kSoundMuted);
  restorePlayerVolume(world());
  muted = stored == kSoundMuted;
}

void SoundControl::onClick() {
  muted = !muted;
  world().store().writeString(keys::kSound, muted ? kSoundMuted : kSoundEnabled);
  show(muted);
  restorePlayerVolume(world());
}

}  // namespace aloft
