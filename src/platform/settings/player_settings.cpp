/*
 * Loads, checks and saves the player's settings as JSON. The constructor reads the file once, and
 * playerSettingsFromJson() starts from the defaults and replaces only values that pass their
 * check, so one bad entry does not cost the others. The device may then suggest a quality and a
 * render scale, which take effect only while the matching chosen flag is false. change() is the
 * path that writes the file; each replacement of the settings after loading raises version_.
 */
#include "platform/settings/player_settings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/file_text.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/ui/ui_scaling.h"

namespace aloft {

namespace fs = std::filesystem;

namespace {

constexpr int kFormat = 1;

void readNumber(const nlohmann::json& json, const char* key, float low, float high, float& out,
                const std::string& file, Log& log) {
  const auto it = json.find(key);
  if (it == json.end()) return;
  // The type is tested first because get() throws on a value of the wrong kind. A rejected value
  // leaves `out` as it was, which is the default the warning reports.
  if (!it->is_number() || it->get<double>() < low || it->get<double>() > high) {
    log.warnf("{}:/{}: expected a number from {} to {}; using {}", file, key, low, high, out);
    return;
  }
  out = it->get<float>();
}

void readWhole(const nlohmann::json& json, const char* key, int low, int high, int& out,
               const std::string& file, Log& log) {
  const auto it = json.find(key);
  if (it == json.end()) return;
  // Compared as long long, so a number too big for int is rejected before it is narrowed. A value
  // written as 1.0 is not an integer to the library and is refused too.
  if (!it->is_number_integer() || it->get<long long>() < low || it->get<long long>() > high) {
    log.warnf("{}:/{}: expected a whole number from {} to {}; using {}", file, key, low, high, out);
    return;
  }
  out = it->get<int>();
}

void readFlag(const nlohmann::json& json, const char* key, bool& out, const std::string& file,
              Log& log) {
  const auto it = json.find(key);
  if (it == json.end()) return;
  if (!it->is_boolean()) {
    log.warnf("{}:/{}: expected true or false; using {}", file, key, out);
    return;
  }
  out = it->get<bool>();
}

// Hundredths are all a setting needs, and they read well in the file.
double hundredths(float v) {
  // Rounding in double keeps float noise out of the file: 0.35f widens to 0.34999999..., times 100
  // rounds to 35, and 0.35 is written.
  return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

}  // namespace

nlohmann::json playerSettingsToJson(const PlayerSettings& s) {
  return {{"format", kFormat},
          {"musicVolume", hundredths(s.musicVolume)},
          {"effectsVolume", hundredths(s.effectsVolume)},
          {"invertPitch", s.invertPitch},
          {"stickSensitivity", hundredths(s.stickSensitivity)},
          {"tiltSteering", s.tiltSteering},
          {"assistLevelling", s.assistLevelling},
          {"assistThrottle", s.assistThrottle},
          {"ghosts", s.ghosts},
          {"haptics", s.haptics},
          {"uiScale", hundredths(s.uiScale)},
          {"graphicsQuality", s.graphicsQuality},
          {"renderScale", hundredths(s.renderScale)},
          {"fullscreen", s.fullscreen},
          {"keys", s.keys}};
}

PlayerSettings playerSettingsFromJson(const nlohmann::json& json, const std::string& file,
                                      Log& log) {
  PlayerSettings s;
  if (!json.is_object()) {
    log.warnf("{}: expected an object of settings; using the defaults", file);
    return s;
  }
  // Compared as a value: a format of the wrong kind is a mismatch, not a library exception.
  if (const auto format = json.find("format"); format == json.end() || *format != kFormat)
    log.warnf("{}:/format: expected {}; reading what can be read", file, kFormat);
  readNumber(json, "musicVolume", 0.0f, 1.0f, s.musicVolume, file, log);
  readNumber(json, "effectsVolume", 0.0f, 1.0f, s.effectsVolume, file, log);
  readNumber(json, "stickSensitivity", kMinStickSensitivity, kMaxStickSensitivity,
             s.stickSensitivity, file, log);
  readNumber(json, "uiScale", kMinUiScale, kMaxUiScale, s.uiScale, file, log);
  readWhole(json, "graphicsQuality", 0, kMaxGraphicsQuality, s.graphicsQuality, file, log);
  readFlag(json, "invertPitch", s.invertPitch, file, log);
  readFlag(json, "assistLevelling", s.assistLevelling, file, log);
  readFlag(json, "assistThrottle", s.assistThrottle, file, log);
  readFlag(json, "ghosts", s.ghosts, file, log);
  readFlag(json, "tiltSteering", s.tiltSteering, file, log);
  readFlag(json, "haptics", s.haptics, file, log);
  readFlag(json, "fullscreen", s.fullscreen, file, log);
  readNumber(json, "renderScale", kMinRenderScale, kMaxRenderScale, s.renderScale, file, log);
  // Only the outer shape is checked here; the bindings inside are taken over as they stand.
  if (const auto keys = json.find("keys"); keys != json.end()) {
    if (keys->is_object())
      s.keys = *keys;
    else
      log.warnf("{}:/keys: expected an object of bindings; using the default keys", file);
  }
  return s;
}

PlayerSettingsService::PlayerSettingsService(fs::path file, Log& log)
    : file_(std::move(file)), log_(log) {
  std::error_code ec;
  // With no file both chosen flags stay as they were initialised and the settings keep their
  // defaults.
  if (!fs::exists(file_, ec)) return;
  std::string error;
  const std::optional<std::string> text = readRegularFile(file_, error);
  if (!text) {
    log_.warnf("{} cannot be read ({}); using the default settings", file_.string(), error);
    return;
  }
  const std::optional<nlohmann::json> json = parseJsonText(*text, file_.string(), error);
  if (!json) {
    fs::path aside = file_;
    // The suffix goes between stem and extension, so settings.json becomes settings-damaged.json.
    // An older file of that name is replaced by the rename.
    aside.replace_filename(file_.stem().string() + "-damaged" + file_.extension().string());
    fs::rename(file_, aside, ec);
    log_.warnf("{}; using the default settings (the file is kept as {})", error,
               aside.filename().string());
    return;
  }
  settings_ = playerSettingsFromJson(*json, file_.string(), log_);
  // The key's presence is what counts as a choice. Since playerSettingsToJson() writes every
  // setting, a file saved for any reason marks both quality and render scale as chosen.
  qualityChosen_ = json->is_object() && json->contains("graphicsQuality");
  renderScaleChosen_ = json->is_object() && json->contains("renderScale");
}

// Uses the device's latest suggestions rather than the plain struct defaults. Going through
// change() saves the result and marks both values as chosen, so later suggestions no longer alter
// them.
std::string PlayerSettingsService::restoreDefaults() {
  PlayerSettings defaults;
  defaults.graphicsQuality = defaultQuality_;
  defaults.renderScale = defaultRenderScale_;
  return change(defaults);
}

void PlayerSettingsService::suggestGraphicsQuality(int quality) {
  // Remembered even when the player has chosen, because restoreDefaults() needs it. The suggestion
  // itself is not saved, and version_ rises only if the value in use changes.
  defaultQuality_ = std::clamp(quality, 0, kMaxGraphicsQuality);
  if (qualityChosen_ || settings_.graphicsQuality == defaultQuality_) return;
  settings_.graphicsQuality = defaultQuality_;
  ++version_;
}

void PlayerSettingsService::suggestRenderScale(float scale) {
  defaultRenderScale_ = std::clamp(scale, kMinRenderScale, kMaxRenderScale);
  if (renderScaleChosen_ || settings_.renderScale == defaultRenderScale_) return;
  settings_.renderScale = defaultRenderScale_;
  ++version_;
}

// Acts in memory only: the settings file keeps its contents until the next change(). Every other
// setting, key bindings included, returns to its default as well.
void PlayerSettingsService::useSafeDefaults() {
  settings_ = PlayerSettings{};
  settings_.graphicsQuality = 0;
  qualityChosen_ = true;  // no suggestion of the device raises it
  settings_.renderScale = defaultRenderScale_;
  renderScaleChosen_ = false;  // while a suggestion of the screen may lower it
  ++version_;
}

// The new settings are in force before anything is written, so a failed save still leaves them
// active for this run. Returns an empty string on success, else the reason; the values are not
// range-checked here.
std::string PlayerSettingsService::change(const PlayerSettings& settings) {
  settings_ = settings;
  qualityChosen_ = true;
  renderScaleChosen_ = true;
  ++version_;
  std::error_code ec;
  // An error here is not examined: if the folder is missing, opening the partial file fails and is
  // reported below.
  fs::create_directories(file_.parent_path(), ec);
  // Written beside and renamed over, so a crash mid-write never leaves half a file.
  const fs::path partial = fs::path(file_.string() + ".partial");
  {
    // The enclosing block destroys the stream, and so closes the file, before the rename.
    std::ofstream out(partial, std::ios::trunc);
    out << playerSettingsToJson(settings_).dump(2) << '\n';
    if (!out) {
      log_.warnf("{}: cannot be written; the settings last for this run only", file_.string());
      return "cannot write " + file_.string();
    }
  }
  fs::rename(partial, file_, ec);
  if (ec) {
    log_.warnf("{}: cannot be written ({}); the settings last for this run only", file_.string(),
               ec.message());
    return ec.message();
  }
  return "";
}

}  // namespace aloft
