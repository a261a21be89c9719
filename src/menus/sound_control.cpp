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

// With no stored choice the buttons stay as the scene has them.
void SoundControl::initialise() {
  const std::string stored = world().store().readString(keys::kSound);
  if (stored == kSoundMuted || stored == kSoundEnabled) {
    restorePlayerVolume(world());
    show(stored == kSoundMuted);
  }
  muted = stored == kSoundMuted;
}

void SoundControl::onClick() {
  muted = !muted;
  world().store().writeString(keys::kSound, muted ? kSoundMuted : kSoundEnabled);
  show(muted);
  restorePlayerVolume(world());
}

}  // namespace aloft
