#pragma once
// The player's own settings, kept in "player-settings.json" in the config folder and applied at
// once wherever they act (the sound mix, the controls, the flight assist, the window):
//
//   {"format": 1, "musicVolume": 0.8, "effectsVolume": 1, "invertPitch": false,
//    "stickSensitivity": 1, "tiltSteering": false, "assistLevelling": false,
//    "assistThrottle": false, "ghosts": true, "haptics": true,
//    "uiScale": 1, "graphicsQuality": 1, "renderScale": 1, "fullscreen": false,
//    "keys": {<the key and pad bindings, as the program names them>}}
//
// The mute switch is not here: it stays the stored "Sound" (progress/player_sound.h), which the
// game's own screens set too. A file that cannot be read, or a value of the wrong kind or out of
// range, is logged with the file and the key; the defaults stand in for what is wrong, and a
// damaged file is kept aside as player-settings-damaged.json rather than written over.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "platform/core/service.h"

namespace aloft {

class Log;

struct PlayerSettings {
  float musicVolume = 0.8f;       // 0..1, music clips
  float effectsVolume = 1.0f;     // 0..1, every other clip
  bool invertPitch = false;       // pulling back lowers the nose
  float stickSensitivity = 1.0f;  // 0.5..2, the sticks' and the tilt's
  bool tiltSteering =
      false;  // roll and pitch by tilting the device (platform/input/tilt_control.h)
  bool assistLevelling = false;  // level the wings and nose when the stick is let go
  bool assistThrottle = false;   // raise the throttle once the engine runs
  bool ghosts = true;            // the level's fastest win flies beside the player
  bool haptics = true;           // pulses on coins, bombs and crashes where the device has them
  float uiScale = 1.0f;          // 0.5..1 of the size that fits the window (never below 48 px
                                 // buttons: platform/ui/ui_scaling.h)
  int graphicsQuality = 1;       // 0 low, 1 medium, 2 high
  bool fullscreen = false;
  float renderScale = 1.0f;  // 0.5..1: share of the window's pixels the 3D scene is drawn at
  nlohmann::json keys = nlohmann::json::object();  // empty: the default bindings

  bool operator==(const PlayerSettings&) const = default;
};

inline constexpr float kMinStickSensitivity = 0.5f;
inline constexpr float kMaxStickSensitivity = 2.0f;
inline constexpr float kMinRenderScale = 0.5f;
inline constexpr float kMaxRenderScale = 1.0f;
inline constexpr int kMaxGraphicsQuality = 2;

nlohmann::json playerSettingsToJson(const PlayerSettings& settings);
// Reads what it can of `json` over the defaults; each problem is logged naming `file`.
PlayerSettings playerSettingsFromJson(const nlohmann::json& json, const std::string& file,
                                      Log& log);

// The service the settings screen edits and the program applies. `version` counts changes, so
// whoever applies them can tell when to do it again.
class PlayerSettingsService : public Service {
 public:
  PlayerSettingsService(std::filesystem::path file, Log& log);  // reads the file, if any

  const PlayerSettings& settings() const { return settings_; }
  int version() const { return version_; }
  const std::filesystem::path& file() const { return file_; }

  // Replaces the settings, writes the file and counts a change. Returns "" or what went wrong.
  std::string change(const PlayerSettings& settings);
  std::string restoreDefaults();

  // The graphics quality this device draws well by default (the window knows once its renderer
  // runs). It stands until the player chooses one; it is not written to the file by itself.
  void suggestGraphicsQuality(int quality);
  // The render scale this screen draws well by default (the window knows its pixels per point);
  // it stands, as the suggested quality does, until the player chooses.
  void suggestRenderScale(float scale);
  // Safe mode: the defaults at the lowest graphics quality for this run, the file left as it is
  // (a change the player makes is written as usual).
  void useSafeDefaults();

 private:
  std::filesystem::path file_;
  Log& log_;
  PlayerSettings settings_;
  int version_ = 0;
  bool qualityChosen_ = false;  // the file held one, or the player changed the settings
  int defaultQuality_ = PlayerSettings{}.graphicsQuality;
  bool renderScaleChosen_ = false;
  float defaultRenderScale_ = PlayerSettings{}.renderScale;
};

}  // namespace aloft
