#pragma once
// The settings screen, reached from the main menu and the pause panel: music and effects volumes,
// the mute switch (the stored "Sound", the same one the menu's sound button sets), inverted pitch,
// stick sensitivity, the two flight assists and full screen, each applied and kept at once, and
// a button that restores the defaults. Its buttons call `Adjust` with what to change:
//   "music-", "music+", "effects-", "effects+", "sensitivity-", "sensitivity+" step a value;
//   "sound", "invert", "levelling", "throttle", "fullscreen" flip a switch; "defaults" restores.
// `Show` and `Hide` open and close it (the object it sits on).

#include <string>

#include "platform/core/type_registry.h"
#include "platform/ui/text.h"

namespace aloft {

class SettingsScreen : public Behaviour {
 public:
  static void describe(TypeBuilder<SettingsScreen>& type);

  Ref<Text> musicText;        // "80%"
  Ref<Text> effectsText;      // "100%"
  Ref<Text> soundText;        // "ON" / "OFF"
  Ref<Text> invertText;       // "ON" / "OFF"
  Ref<Text> sensitivityText;  // "1.0"
  Ref<Text> levellingText;    // "ON" / "OFF"
  Ref<Text> throttleText;     // "ON" / "OFF"
  Ref<Text> fullscreenText;   // "ON" / "OFF"

  void Adjust(const std::string& what);
  void Show();
  void Hide();

  void activated() override;

 private:
  void refresh();
  void toggleSound();
};

}  // namespace aloft
