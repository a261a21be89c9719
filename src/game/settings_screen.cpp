/*
 * Runs the settings card: Adjust takes a button's name, changes a copy of the player's settings
 * and hands it to the settings service, and refresh rewrites the labels from what the service and
 * the store then hold. Saves travel one of two ways, through the device's own file transfer or
 * through SaveChooser, which calls back into exportTo and importFrom. Two things finish later than
 * the press that began them, a calibration and an upload, and frame polls for both. Show and Hide
 * work as a pair, since Hide brings back the advert that Show put away.
 */
#include "game/settings_screen.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ctime>

#include "game/save_chooser.h"
#include "platform/core/game_speed.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/input/tilt_control.h"
#include "platform/settings/player_settings.h"
#include "platform/store/save_file.h"
#include "platform/store/save_folder.h"
#include "platform/store/store.h"
#include "platform/ui/ui_scaling.h"
#include "progress/keys.h"
#include "progress/player_sound.h"
#include "services/advert_manager.h"

namespace aloft {

namespace {

constexpr float kVolumeStep = 0.1f;
constexpr float kSensitivityStep = 0.25f;
constexpr float kScaleStep = 0.1f;
// Page matches these by position: name i goes with pages[i] and tabs[i], so the order here and in
// those lists must agree.
constexpr const char* kPageNames[] = {"sound", "controls", "assists", "keys", "display"};
constexpr double kCalibrationShownSeconds = 2.0;  // real seconds the answer stays on the button
// Indexed by graphicsQuality, so it needs a name for each level from 0 to kMaxGraphicsQuality.
constexpr const char* kQualityNames[] = {"LOW", "MEDIUM", "HIGH"};
const glm::vec4 kTabLit{0.184f, 0.498f, 0.878f, 1.0f};   // #2f7fe0
const glm::vec4 kTabDark{0.204f, 0.275f, 0.373f, 1.0f};  // #34465f

std::string onOff(bool on) {
  return on ? "ON" : "OFF";
}

std::string percent(float v) {
  // Rounds to the nearest whole, as a cast alone would show a value a hair under a percent as one
  // less.
  return fmt::format("{}%", static_cast<int>(std::lround(v * 100.0f)));
}

void show(Ref<Text>& text, const std::string& value) {
  if (Text* t = text.get()) t->text = value;
}

// The notice's lines hold this many characters at most, so a long path fits the upright card.
constexpr std::size_t kNoticeLine = 40;

// Steps and snaps to the grid of steps, so repeated presses never drift.
float stepped(float value, float step, int direction, float low, float high) {
  // A value of 0.83 with a step of 0.1 snaps to 0.8 first, then goes to 0.9 or 0.7. The clamp
  // comes last, so a press at either limit stays there.
  const float snapped = std::round(value / step) * step + static_cast<float>(direction) * step;
  return std::clamp(snapped, low, high);
}

}  // namespace

void SettingsScreen::describe(TypeBuilder<SettingsScreen>& type) {
  type.field("musicText", &SettingsScreen::musicText);
  type.field("effectsText", &SettingsScreen::effectsText);
  type.field("soundText", &SettingsScreen::soundText);
  type.field("steeringText", &SettingsScreen::steeringText);
  type.field("calibrateText", &SettingsScreen::calibrateText);
  type.field("hapticsText", &SettingsScreen::hapticsText);
  type.field("invertText", &SettingsScreen::invertText);
  type.field("sensitivityText", &SettingsScreen::sensitivityText);
  type.field("levellingText", &SettingsScreen::levellingText);
  type.field("throttleText", &SettingsScreen::throttleText);
  type.field("ghostText", &SettingsScreen::ghostText);
  type.field("fullscreenText", &SettingsScreen::fullscreenText);
  type.field("uiScaleText", &SettingsScreen::uiScaleText);
  type.field("qualityText", &SettingsScreen::qualityText);
  type.field("renderScaleText", &SettingsScreen::renderScaleText);
  type.field("saveNotice", &SettingsScreen::saveNotice);
  type.field("saveNoticeText", &SettingsScreen::saveNoticeText);
  type.field("saveChooser", &SettingsScreen::saveChooser);
  type.field("pages", &SettingsScreen::pages);
  type.field("tabs", &SettingsScreen::tabs);
  type.operation("Adjust", &SettingsScreen::Adjust);
  type.operation("Page", &SettingsScreen::Page);
  type.operation("Show", &SettingsScreen::Show);
  type.operation("Hide", &SettingsScreen::Hide);
}

void SettingsScreen::activated() {
  calibrating_ = Calibrating::No;
  refresh();
}

void SettingsScreen::frame() {
  if (calibrating_ != Calibrating::No) showCalibration();
  takeUpload();
}

// The screen is open on a paused game, so the answer is timed in real seconds.
void SettingsScreen::calibrate() {
  TiltControl& tilt = world().service<TiltControl>();
  // An Unknown sensor is given a try, since it may still answer; any state but these two goes
  // straight to "NO SENSOR".
  const bool sensed = tilt.sensor() == TiltSensor::Present || tilt.sensor() == TiltSensor::Unknown;
  // Read before calibrate is called, so a calibration that completes within that call still shows
  // as a changed count.
  calibrationsBefore_ = tilt.calibrations();
  if (sensed) tilt.calibrate();
  calibrating_ = sensed ? Calibrating::Waiting : Calibrating::NoSensor;
  calibrationShownUntil_ = world().time().realTime() + kCalibrationShownSeconds;
  // Sets the button's text within the press itself instead of leaving it to the next frame.
  showCalibration();
}

void SettingsScreen::showCalibration() {
  const TiltControl& tilt = world().service<TiltControl>();
  const double now = world().time().realTime();
  // Waiting ends in Done when the count moves, or in NoSensor on a refusal or a timeout, and
  // either answer gets two seconds of its own. Pressed at 10 s with no reply, the button shows
  // "..." until 12, "NO SENSOR" until 14, then "CALIBRATE". The count is tested before the
  // deadline, so a reply that arrives just on it still wins.
  if (calibrating_ == Calibrating::Waiting && tilt.calibrations() != calibrationsBefore_) {
    calibrating_ = Calibrating::Done;
    calibrationShownUntil_ = now + kCalibrationShownSeconds;
  } else if (calibrating_ == Calibrating::Waiting &&
             (tilt.sensor() == TiltSensor::Absent || tilt.sensor() == TiltSensor::Refused ||
              now >= calibrationShownUntil_)) {
    calibrating_ = Calibrating::NoSensor;  // nothing came: the device said so, or stayed silent
    calibrationShownUntil_ = now + kCalibrationShownSeconds;
  } else if (calibrating_ != Calibrating::Waiting && now >= calibrationShownUntil_) {
    calibrating_ = Calibrating::No;
  }
  const char* shown = "CALIBRATE";
  if (calibrating_ == Calibrating::Waiting) shown = "...";
  if (calibrating_ == Calibrating::Done) shown = "LEVEL SET";
  if (calibrating_ == Calibrating::NoSensor) shown = "NO SENSOR";
  show(calibrateText, shown);
}

void SettingsScreen::showSaveNotice(const std::string& text) {
  // The log takes the text as it is; only the card's copy is wrapped.
  world().log().write("Settings: " + text);
  show(saveNoticeText, wrappedLines(text, kNoticeLine));
  if (SceneObject* notice = saveNotice.get()) notice->setActive(true);
}

// The browser's download takes a file of the page's memory, written there first.
constexpr const char* kDownloadFolder = "/tmp/aloft-downloads";

void SettingsScreen::exportProgress() {
  Device& device = world().device();
  const std::string name = datedSaveName(std::time(nullptr));
  // On such a device no chooser opens: the save is written to a temporary file, handed over as a
  // download and then deleted. One string carries the error of either step, so the download is
  // tried only after a good write.
  if (device.movesFiles()) {
    std::error_code ec;
    // The error_code forms of create_directories and remove report a failure in ec where the plain
    // ones would throw.
    std::filesystem::create_directories(kDownloadFolder, ec);
    const std::filesystem::path file = std::filesystem::path(kDownloadFolder) / name;
    std::string error = exportSave(world().store(), file);
    if (error.empty()) error = device.download(file, name);
    std::filesystem::remove(file, ec);  // the browser holds its own copy now
    showSaveNotice(error.empty() ? "Progress saved as the download " + name
                                 : "Not saved: " + error);
    return;
  }
  const SaveFolder* folder = world().findService<SaveFolder>();
  SaveChooser* chooser = saveChooser.get();
  if (!folder || !chooser) {
    showSaveNotice("This game has no folder to save files in.");
    return;
  }
  chooser->Open(ChooserMode::Save, folder->folder(), name);
}

// The chooser's Accept calls this: a returned text stays on its card as the problem, while an
// empty one closes the card and leaves the notice shown here in view.
std::string SettingsScreen::exportTo(const std::filesystem::path& file) {
  const std::string error = exportSave(world().store(), file);
  if (!error.empty()) return "Not saved: " + error;
  showSaveNotice("Progress saved to " + file.string());
  return {};
}

void SettingsScreen::importProgress() {
  // Imported into a store that keeps nothing, the progress would be lost at the end of the run.
  if (world().store().keeping() != ProgressKeeping::Kept) {
    showSaveNotice("Nothing can be imported: the saved progress cannot be changed now");
    return;
  }
  Device& device = world().device();
  if (device.movesFiles()) {
    // This only asks. The file comes in through takeUpload, from a later call of frame, so no
    // result can be shown yet.
    device.askForUpload(std::string(kSaveFileExtension));
    return;
  }
  const SaveFolder* folder = world().findService<SaveFolder>();
  SaveChooser* chooser = saveChooser.get();
  if (!folder || !chooser) {
    showSaveNotice("This game has no folder to read save files from.");
    return;
  }
  // The newest save is named for the chooser to pick at the start, so OK alone is enough to import
  // it.
  const std::optional<std::filesystem::path> newest = newestSave(folder->folder());
  chooser->Open(ChooserMode::Open, folder->folder(),
                newest ? newest->filename().string() : std::string());
}

std::string SettingsScreen::importFrom(const std::filesystem::path& file,
                                       const std::string& shownName) {
  Store& store = world().store();
  // Checked here as well as in importProgress, because an upload or a pick arrives some time after
  // the button was pressed and the store's state may differ by then.
  if (store.keeping() != ProgressKeeping::Kept)
    return "Not imported: the saved progress cannot be changed now";
  const std::string error = importSave(store, file);
  if (!error.empty()) return "Not imported: " + error;
  // Leaves word for the "notice" case in Adjust, which reloads the scene when the player dismisses
  // the notice.
  imported_ = true;
  // The imported sound switch is heard at once, unless a paused game keeps silent.
  if (!GameSpeed::of(world()).stopped()) restorePlayerVolume(world());
  // An upload passes the player's own name for the file; without one the full path is shown.
  showSaveNotice("Progress imported from " + (shownName.empty() ? file.string() : shownName));
  refresh();
  return {};
}

// A file the browser's picker handed over is imported as the chooser's would be; a refused one
// is said in the notice.
void SettingsScreen::takeUpload() {
  std::optional<UploadedFile> upload = world().device().takeUpload();
  if (!upload) return;
  // An upload without a file path stands for a failed one, with the reason in its error.
  if (upload->file.empty()) {
    showSaveNotice("Not imported: " + upload->error);
    return;
  }
  // The page's copy has a name of its own; the player knows the file by theirs.
  std::string error = importFrom(upload->file, upload->name);
  for (std::size_t at; (at = error.find(upload->file.string())) != std::string::npos;)
    error.replace(at, upload->file.string().size(), upload->name);
  // Only a failure needs a notice here, as importFrom has already shown its own for a success.
  if (!error.empty()) showSaveNotice(error);
  std::error_code ec;
  // The copy goes whether or not the import worked, and only now, since importFrom reads from it.
  std::filesystem::remove(upload->file, ec);
}

void SettingsScreen::Show() {
  object().setActive(true);
  if (SceneObject* notice = saveNotice.get()) notice->setActive(false);
  // Cancel also ends text entry, so a chooser left open when the settings were last hidden does
  // not come up again with them.
  if (SaveChooser* chooser = saveChooser.get()) chooser->Cancel();
  Page("sound");
  refresh();
  // The pause panel's MRec would cover the page tabs and Restore Defaults; it comes back on Hide.
  if (AdvertManager* ads = live<AdvertManager>(world()); ads && ads->isMRecShowing) {
    ads->HideMRecVisibility();
    // Set only when this call hid the advert, so Hide never brings up one that was not showing
    // before.
    mrecHidden_ = true;
  }
}

void SettingsScreen::Page(const std::string& name) {
  // The loop runs on after a match, because the other pages have to be switched off and their tabs
  // darkened. The size checks allow for a scene with fewer pages or tabs than names. An unknown
  // name matches none, which hides all the pages and logs a warning.
  bool known = false;
  for (std::size_t i = 0; i < std::size(kPageNames); ++i) {
    const bool shown = name == kPageNames[i];
    known = known || shown;
    if (i < pages.size())
      if (SceneObject* page = pages[i].get()) page->setActive(shown);
    if (i < tabs.size())
      if (Image* tab = tabs[i].get()) tab->color = shown ? kTabLit : kTabDark;
  }
  if (!known) world().log().warnf("Settings: no page called \"{}\"", name);
}

void SettingsScreen::Hide() {
  object().setActive(false);
  if (!mrecHidden_) return;
  // Cleared so that a second Hide without a Show between leaves the advert alone.
  mrecHidden_ = false;
  if (AdvertManager* ads = live<AdvertManager>(world())) ads->ShowMRecVisibility();
}

void SettingsScreen::toggleSound() {
  Store& store = world().store();
  // Writes the opposite of what the store says now. The switch lives in the store as one of two
  // strings, not among the PlayerSettings.
  store.writeString(keys::kSound, playerMuted(store) ? kSoundEnabled : kSoundMuted);
  // While paused the game stays silent; resuming restores the player's choice.
  if (!GameSpeed::of(world()).stopped()) restorePlayerVolume(world());
}

// The cases above the service lookup do not use PlayerSettings, so they work in a world without
// that service. Those below it edit one field each and share the change and refresh at the end.
void SettingsScreen::Adjust(const std::string& what) {
  if (what == "sound") {
    toggleSound();
    refresh();
    return;
  }
  if (what == "calibrate") {
    calibrate();
    return;
  }
  if (what == "export" || what == "import") {
    what == "export" ? exportProgress() : importProgress();
    return;
  }
  if (what == "notice") {
    if (SceneObject* notice = saveNotice.get()) notice->setActive(false);
    // What the scene shows (coins, unlocked levels, the aircraft) was read before the import.
    if (imported_) world().scenes().reload();
    imported_ = false;
    return;
  }
  auto* service = world().findService<PlayerSettingsService>();
  if (!service) return;
  if (what == "defaults") {
    service->restoreDefaults();
    refresh();
    return;
  }
  // A copy, so the service learns of an edit only through change.
  PlayerSettings s = service->settings();
  if (what == "music-" || what == "music+") {
    // The name has matched one of the two spellings by now, so its last character is the sign and
    // gives the direction.
    s.musicVolume = stepped(s.musicVolume, kVolumeStep, what.back() == '+' ? 1 : -1, 0.0f, 1.0f);
  } else if (what == "effects-" || what == "effects+") {
    s.effectsVolume =
        stepped(s.effectsVolume, kVolumeStep, what.back() == '+' ? 1 : -1, 0.0f, 1.0f);
  } else if (what == "sensitivity-" || what == "sensitivity+") {
    s.stickSensitivity = stepped(s.stickSensitivity, kSensitivityStep, what.back() == '+' ? 1 : -1,
                                 kMinStickSensitivity, kMaxStickSensitivity);
  } else if (what == "ui-" || what == "ui+") {
    s.uiScale =
        stepped(s.uiScale, kScaleStep, what.back() == '+' ? 1 : -1, kMinUiScale, kMaxUiScale);
  } else if (what == "render-" || what == "render+") {
    s.renderScale = stepped(s.renderScale, kScaleStep, what.back() == '+' ? 1 : -1, kMinRenderScale,
                            kMaxRenderScale);
  } else if (what == "quality") {
    // Counts up by one and wraps from the highest level to 0, so a single button reaches them all.
    s.graphicsQuality = (s.graphicsQuality + 1) % (kMaxGraphicsQuality + 1);
  } else if (what == "steering") {
    s.tiltSteering = !s.tiltSteering;
  } else if (what == "haptics") {
    s.haptics = !s.haptics;
  } else if (what == "invert") {
    s.invertPitch = !s.invertPitch;
  } else if (what == "levelling") {
    s.assistLevelling = !s.assistLevelling;
  } else if (what == "throttle") {
    s.assistThrottle = !s.assistThrottle;
  } else if (what == "ghosts") {
    s.ghosts = !s.ghosts;
  } else if (what == "fullscreen") {
    s.fullscreen = !s.fullscreen;
  } else {
    // Returns before change, so a mistyped button name alters no setting.
    world().log().warnf("Settings: nothing called \"{}\" to adjust", what);
    return;
  }
  service->change(s);
  refresh();
}

void SettingsScreen::refresh() {
  if (const auto* service = world().findService<PlayerSettingsService>()) {
    const PlayerSettings& s = service->settings();
    show(musicText, percent(s.musicVolume));
    show(effectsText, percent(s.effectsVolume));
    show(steeringText, s.tiltSteering ? "TILT" : "STICK");
    show(hapticsText, onOff(s.haptics));
    show(invertText, onOff(s.invertPitch));
    show(sensitivityText, fmt::format("{:.2f}", s.stickSensitivity));
    show(levellingText, onOff(s.assistLevelling));
    show(throttleText, onOff(s.assistThrottle));
    show(ghostText, onOff(s.ghosts));
    show(fullscreenText, onOff(s.fullscreen));
    show(uiScaleText, percent(s.uiScale));
    // The clamp keeps a level outside the range from reading past the end of the names.
    show(qualityText, kQualityNames[std::clamp(s.graphicsQuality, 0, kMaxGraphicsQuality)]);
    show(renderScaleText, percent(s.renderScale));
  }
  // Stands outside the block above because the sound switch comes from the store, so its label is
  // right even without a settings service.
  show(soundText, onOff(!playerMuted(world().store())));
}

}  // namespace aloft
