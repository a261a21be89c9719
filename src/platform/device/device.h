#pragma once
// The phone-side services the menus use: the UTC wall clock, opening an address in the browser,
// sharing a message, the clipboard, network reachability, haptic pulses, quitting and whether this
// is a development build. This class is also the headless stand-in: it opens nothing and shares
// into its own clipboard, reports the network reachable unless told otherwise, and quits by ending
// the world's frame loop. A front-end installs a subclass that reaches the real system.
//
// The clock is the system's UTC clock, unless a start time is injected (tests, support): then it
// starts there and advances with the world's real clock, so a headless run crosses midnight on
// cue.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/service.h"

namespace aloft {

class Log;
class Time;
class World;

using UtcTime = std::chrono::sys_time<std::chrono::milliseconds>;

// "2026-12-24T23:59:58Z" (seconds and the Z required, fraction of a second allowed) to a time.
std::optional<UtcTime> parseUtcTime(std::string_view text);
// The UTC calendar date as "yyyy-MM-dd".
std::string utcDateText(UtcTime time);

// The pulses the game asks for; each device makes them as best it can (a phone's vibration, a
// pad's rumble) or not at all.
enum class HapticPulse {
  Tap,   // a coin picked up
  Jolt,  // a bomb hits, the aircraft crashes
};
// How long each pulse lasts, in milliseconds.
int hapticMilliseconds(HapticPulse pulse);

// How a shared message left the game.
enum class ShareOutcome {
  SheetShown,         // the system's share sheet took it
  CopiedToClipboard,  // no share sheet here: the text is on the clipboard for the player to paste
};

// A file the player handed to the game through the platform's own picker: where the platform
// put it, the name it had, or why it did not arrive (then `file` is empty).
struct UploadedFile {
  std::filesystem::path file;
  std::string name;
  std::string error;
};

class Device : public Service {
 public:
  static constexpr std::size_t kMaxAddressLength = 2048;

  // ---- Clock ----
  UtcTime utcNow() const;
  // From now on the clock reads `start` plus the real time `time` has counted since this call.
  void injectClock(UtcTime start, const Time& time);

  // ---- Addresses ----
  // Only absolute https:// addresses of at most kMaxAddressLength characters, with a host and
  // without spaces or control characters, are opened; anything else is refused with a log line.
  // Returns whether the address was handed on.
  bool openAddress(std::string_view address, Log& log);
  const std::vector<std::string>& openedAddresses() const { return opened_; }

  // ---- Sharing and the clipboard ----
  virtual ShareOutcome share(const std::string& subject, const std::string& text);
  virtual void setClipboardText(const std::string& text) { clipboard_ = text; }
  virtual std::string clipboardText() const { return clipboard_; }

  // ---- Network ----
  // Never blocks: a backend that has to ask the system answers from its latest finished probe.
  bool networkReachable();
  // Forces the answer (--network up|down, tests); nullopt hands it back to the system.
  void overrideNetwork(std::optional<bool> reachable) { networkOverride_ = reachable; }

  // ---- Haptics ----
  // Passed on to the device unless the player turned vibration off. Every pulse passed on is
  // also counted (tests, the headless stand-in).
  void pulse(HapticPulse pulse);
  void setHapticsEnabled(bool on) { hapticsEnabled_ = on; }
  bool hapticsEnabled() const { return hapticsEnabled_; }
  int pulsesMade(HapticPulse pulse) const { return pulseCounts_[static_cast<int>(pulse)]; }

  // ---- Files ----
  // True where files leave and arrive through the platform itself (a browser page's download
  // and file picker) rather than through the game's own chooser. The stand-in says no.
  virtual bool movesFiles() const { return false; }
  // Hands `file` to the player as a download called `name`; "" or the problem.
  virtual std::string download(const std::filesystem::path& file, const std::string& name);
  // Asks the player for a file ending in `extension`; it comes later from takeUpload().
  virtual void askForUpload(const std::string& extension) { (void)extension; }
  // The file the player chose, once; nullopt while none has come.
  virtual std::optional<UploadedFile> takeUpload() { return std::nullopt; }

  // ---- Application ----
  // Asks the platform to end the application; the frame loop ends after the current frame.
  virtual void quit(World& world);

  bool developmentBuild() const { return developmentBuild_; }
  void setDevelopmentBuild(bool on) { developmentBuild_ = on; }

 protected:
  virtual UtcTime systemUtcNow() const;
  // Called with addresses that passed the checks.
  virtual void openCheckedAddress(const std::string& address) { (void)address; }
  virtual bool systemNetworkReachable() { return true; }
  virtual void playPulse(int milliseconds) { (void)milliseconds; }

 private:
  std::optional<UtcTime> injectedStart_;
  const Time* injectedTime_ = nullptr;
  double injectedAtRealTime_ = 0.0;
  std::vector<std::string> opened_;
  std::string clipboard_;
  std::optional<bool> networkOverride_;
  bool developmentBuild_ = false;
  bool hapticsEnabled_ = true;
  int pulseCounts_[2] = {0, 0};
};

// Whether `address` is one the game will open (see Device::openAddress).
bool isOpenableAddress(std::string_view address);

}  // namespace aloft
