#pragma once
// The settings screen, reached from the main menu and the pause panel, in five pages: sound
// (music and effects volumes, the mute switch: the stored "Sound", the same one the menu's sound
// button sets), controls (stick or tilt steering and the tilt's calibration, inverted pitch,
// sensitivity, vibration), assists (the two flight assists and the best-run ghost), keys (the
// bindings: ControlsScreen) and display (UI scale, graphics quality, render scale, full screen).
// Each change is applied and kept at once; a button restores the defaults. Its buttons call
// `Adjust` with what to change:
//   "music-", "music+", "effects-", "effects+", "sensitivity-", "sensitivity+", "ui-", "ui+",
//   "render-", "render+" step a value; "sound", "steering", "invert", "haptics", "levelling",
//   "throttle", "ghosts", "fullscreen" flip a switch; "quality" goes round low, medium, high;
//   "calibrate" takes how the device is held now as level for tilt steering; "defaults" restores;
//   "export" and "import" open the save chooser (save_chooser.h) in the save folder
//   (save_folder.h), or, where the device moves files itself (a browser page), download the save
//   file or ask for one to upload; the save notice says what came of it; "notice" closes that
//   notice, and after an import reloads the scene, so every screen shows the imported progress.
// `Page` shows one page ("sound", "controls", "assists", "keys", "display") and lights its tab;
// `Show` and `Hide` open and close the screen (the object it sits on), which opens on the sound
// page.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/type_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace aloft {

class SaveChooser;

class SettingsScreen : public Behaviour {
 public:
  static void describe(TypeBuilder<SettingsScreen>& type);

  Ref<Text> musicText;          // "80%"
  Ref<Text> effectsText;        // "100%"
  Ref<Text> soundText;          // "ON" / "OFF"
  Ref<Text> steeringText;       // "STICK" / "TILT"
  Ref<Text> calibrateText;      // "CALIBRATE", then briefly "LEVEL SET" or "NO SENSOR"
  Ref<Text> hapticsText;        // "ON" / "OFF"
  Ref<Text> invertText;         // "ON" / "OFF"
  Ref<Text> sensitivityText;    // "1.0"
  Ref<Text> levellingText;      // "ON" / "OFF"
  Ref<Text> throttleText;       // "ON" / "OFF"
  Ref<Text> ghostText;          // "ON" / "OFF"
  Ref<Text> fullscreenText;     // "ON" / "OFF"
  Ref<Text> uiScaleText;        // "100%"
  Ref<Text> qualityText;        // "LOW" / "MEDIUM" / "HIGH"
  Ref<Text> renderScaleText;    // "100%"
  Ref<SceneObject> saveNotice;  // over the page: what Export or Import did
  Ref<Text> saveNoticeText;
  Ref<SaveChooser> saveChooser;  // where Export and Import pick their file on the desktop
  // Pages and their tabs, in the order sound, controls, assists, keys, display.
  std::vector<Ref<SceneObject>> pages;
  std::vector<Ref<Image>> tabs;

  void Adjust(const std::string& what);
  void Page(const std::string& name);
  void Show();
  void Hide();

  // The chooser's OK: each writes or reads `file`, says so in the save notice and returns "", or
  // returns the problem and changes nothing. `shownName` is how the notice names the file.
  std::string exportTo(const std::filesystem::path& file);
  std::string importFrom(const std::filesystem::path& file, const std::string& shownName = "");

  void activated() override;
  void frame() override;

 private:
  void refresh();
  void toggleSound();
  void calibrate();
  void showCalibration();
  void exportProgress();
  void importProgress();
  void takeUpload();
  void showSaveNotice(const std::string& text);

  // The Calibrate button's answer: waiting for the next reading, then what came of it.
  enum class Calibrating { No, Waiting, Done, NoSensor };
  Calibrating calibrating_ = Calibrating::No;
  int calibrationsBefore_ = 0;
  double calibrationShownUntil_ = 0.0;  // real time

  bool imported_ = false;    // the notice tells of an import: closing it reloads the scene
  bool mrecHidden_ = false;  // Show hid the MRec advert; Hide shows it again
};

}  // namespace aloft
