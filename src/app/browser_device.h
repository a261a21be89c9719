#pragma once
// The device services of a browser page: the network is reachable while the browser says it is
// online, checked https addresses open in a new tab, a message is shared through the browser's
// share sheet where it has one and else copied to the clipboard (the game shows its notice), and
// quitting goes back to the splash, since a page cannot close itself and must never go blank;
// haptic pulses vibrate the phone where the browser can.

#include "app/browser_page.h"
#include "platform/device/device.h"

namespace aloft {

class BrowserDevice : public Device {
 public:
  ShareOutcome share(const std::string& subject, const std::string& text) override;
  void setClipboardText(const std::string& text) override;
  void quit(World& world) override;

 protected:
  void openCheckedAddress(const std::string& address) override;
  bool systemNetworkReachable() override;
  void playPulse(int milliseconds) override { page::vibrate(milliseconds); }
};

}  // namespace aloft
