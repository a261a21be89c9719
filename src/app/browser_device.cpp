/*
 * Hands the game's device calls to the page functions and turns their answers into the types the
 * game uses. Quitting instead loads a scene through the world. The free functions at the end make
 * this device for the program and pass on its storage and end-of-run calls.
 */
#include "app/browser_device.h"

#include <algorithm>

#include "app/browser_page.h"
#include "app/platform_services.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"

namespace aloft {

ShareOutcome BrowserDevice::share(const std::string& subject, const std::string& text) {
  if (page::share(subject, text)) return ShareOutcome::SheetShown;
  // Only the text is copied, the subject is dropped; the call goes through the override below, so
  // it reaches the page as well.
  setClipboardText(text);
  return ShareOutcome::CopiedToClipboard;
}

void BrowserDevice::setClipboardText(const std::string& text) {
  Device::setClipboardText(text);
  page::copy(text);
}

void BrowserDevice::quit(World& world) {
  const std::vector<SceneEntry>& scenes = world.scenes().buildList();
  // The lowest index wins whatever the list's order: 2, 0, 1 loads 0. An empty list gives end()
  // and loads nothing.
  const auto first =
      std::min_element(scenes.begin(), scenes.end(),
                       [](const SceneEntry& a, const SceneEntry& b) { return a.index < b.index; });
  if (first != scenes.end()) world.scenes().load(first->index);
}

std::string BrowserDevice::download(const std::filesystem::path& file, const std::string& name) {
  return page::download(file.string(), name);
}

void BrowserDevice::askForUpload(const std::string& extension) {
  page::askForUpload(extension);
}

std::optional<UploadedFile> BrowserDevice::takeUpload() {
  std::optional<page::Upload> upload = page::takeUpload();
  if (!upload) return std::nullopt;
  return UploadedFile{upload->path, upload->name, upload->error};
}

void BrowserDevice::openCheckedAddress(const std::string& address) {
  page::open(address);
}

bool BrowserDevice::systemNetworkReachable() {
  return page::online();
}

std::unique_ptr<Device> makeSystemDevice() {
  return std::make_unique<BrowserDevice>();
}

bool progressCanBeKept() {
  return page::storageKept();
}

void progressFlushed() {
  page::persist();
}

void runEnded(int status) {
  page::exited(status);
}

}  // namespace aloft
