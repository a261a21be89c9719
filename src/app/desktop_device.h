#pragma once
// The device services of the desktop: addresses open in the default browser through SDL's URL
// opener (never a shell), the clipboard is the system's, sharing copies the message to it (the
// game shows a notice), the network counts as reachable while an interface other than loopback
// is up, and haptic pulses rumble every open pad that can. The interface state is probed off the
// frame: the answer is the latest finished probe.

#include <chrono>
#include <future>

#include "platform/device/device.h"

namespace aloft {

class DesktopDevice : public Device {
 public:
  DesktopDevice();
  ~DesktopDevice() override;

  void setClipboardText(const std::string& text) override;
  std::string clipboardText() const override;

 protected:
  void openCheckedAddress(const std::string& address) override;
  bool systemNetworkReachable() override;
  void playPulse(int milliseconds) override;

 private:
  std::future<bool> probe_;
  std::chrono::steady_clock::time_point lastProbe_{};
  bool reachable_ = true;  // until the first probe has answered
};

// True when a network interface other than loopback is up (reads /sys/class/net).
bool anyInterfaceUp();

}  // namespace aloft
