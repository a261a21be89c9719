#pragma once
// The menu's sound switch: one press mutes all game sound, the next turns it on again, and the
// choice is stored as "Sound" ("muted" or "enabled") for every later run and scene. The volume
// itself always comes from the player's stored choice (progress/player_sound.h), so the modes
// and this switch can never disagree; the menu sets it at start too, as a paused level left it 0.

#include "platform/core/type_registry.h"

namespace aloft {

class SoundControl : public Behaviour {
 public:
  static void describe(TypeBuilder<SoundControl>& type);

  bool muted = false;             // sound is off
  Ref<SceneObject> muteButton;    // shown while sound is off
  Ref<SceneObject> enableButton;  // shown while sound is on

  void initialise() override;
  void onClick();

 private:
  void show(bool silent);
};

}  // namespace aloft
