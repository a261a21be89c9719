#include "app/desktop_device.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "app/platform_services.h"

namespace aloft {

namespace {

constexpr auto kProbeInterval = std::chrono::seconds(1);

std::string firstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

bool anyInterfaceUp() {
  std::error_code ec;
  // With an error code passed in, a directory that cannot be opened gives an empty loop, so the
  // answer is false.
  for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", ec)) {
    if (entry.path().filename() == "lo") continue;
    const std::string state = firstLine(entry.path() / "operstate");
    // Some links (tunnels, some drivers) never report "up" but say they carry a signal.
    if (state == "up" || (state == "unknown" && firstLine(entry.path() / "carrier") == "1"))
      return true;
  }
  return false;
}

DesktopDevice::DesktopDevice() = default;

DesktopDevice::~DesktopDevice() {
  if (probe_.valid()) probe_.wait();
}

void DesktopDevice::setClipboardText(const std::string& text) {
  Device::setClipboardText(text);
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(text.c_str());
}

std::string DesktopDevice::clipboardText() const {
  if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return Device::clipboardText();
  char* text = SDL_GetClipboardText();
  std::string copy = text ? text : "";
  SDL_free(text);
  return copy;
}

// The pads the player's input has open; a pad SDL has not opened is not being held.
void DesktopDevice::playPulse(int milliseconds) {
  const bool jolt = milliseconds > hapticMilliseconds(HapticPulse::Tap);
  const Uint16 low = jolt ? 0xC000 : 0x0000;  // the heavy motor only for a blow
  const Uint16 high = jolt ? 0x8000 : 0x6000;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
    if (pad && SDL_GameControllerHasRumble(pad))
      SDL_GameControllerRumble(pad, low, high, static_cast<Uint32>(milliseconds));
  }
}

void DesktopDevice::openCheckedAddress(const std::string& address) {
  SDL_OpenURL(address.c_str());
}

bool DesktopDevice::systemNetworkReachable() {
  if (probe_.valid() && probe_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    reachable_ = probe_.get();
  const auto now = std::chrono::steady_clock::now();
  // get() leaves the future invalid, so a valid one here means a probe is still running and no
  // second one starts.
  if (!probe_.valid() && now - lastProbe_ >= kProbeInterval) {
    lastProbe_ = now;
    probe_ = std::async(std::launch::async, anyInterfaceUp);
  }
  return reachable_;
}

std::unique_ptr<Device> makeSystemDevice() {
  return std::make_unique<DesktopDevice>();
}

// The desktop's files are its storage: the store itself says when they fail.
bool progressCanBeKept() {
  return true;
}

void progressFlushed() {}

void runEnded(int) {}

}  // namespace aloft
