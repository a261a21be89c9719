#pragma once
// The device services of a browser page: the network is reachable while the browser says it is
// online, checked https addresses open in a new tab, a message is shared through the browser's
// share sheet where it has one and else copied to the clipboard (the game shows its notice), and
// quitting goes back to the splash, since a page cannot close itself and must never go blank;
// haptic pulses vibrate the phone where the browser can. Save files leave as downloads and
// arrive through the browser's file picker.

#include "app/browser_page.h"
#include "platform/device/device.h"

namespace aloft {

class BrowserDevice : public Device {
 public:
  ShareOutcome share(const std::string& subject, const std::string& text) override;
  void setClipboardText(const std::string& text) override;
  void quit(World& world) override;
  bool movesFiles() const override { return true; }
  std::string download(const std::filesystem::path& file, const std::string& name) override;
  void askForUpload(const std::string& extension) override;
  std::optional<UploadedFile> takeUpload() override;

 protected:
  void openCheckedAddress(const std::string& address) override;
  bool systemNetworkReachable() override;
  void playPulse(int milliseconds) override { page::vibrate(milliseconds); }
};

}  // namespace aloft
