#pragma once
// The page around the browser build: the few things the game asks of it, answered by the page's
// script (web/aloft.js) through Module.page.

#include <optional>
#include <string>

namespace aloft::page {

// navigator.onLine, kept current by the page's online and offline events.
bool online();
// Whether the browser has touch and no mouse, trackpad or pen to point with: a phone or a tablet.
bool touchOnly();
// Opens an address in a new tab.
void open(const std::string& address);
// The browser's share sheet; false when there is none (the caller copies the text instead).
bool share(const std::string& subject, const std::string& text);
void copy(const std::string& text);
// Whether the page's storage (IndexedDB) holds the data folders.
bool storageKept();
// Copies the data folders into the page's storage, soon and off the frame.
void persist();
// The run is over with this exit status: the page says so and, for a fault, shows why.
void exited(int status);
// The canvas's own pixels; fitCanvas() gives it `ratio` of them per CSS pixel of its place
// on the page, capped at the device's own ratio.
int canvasWidth();
int canvasHeight();
void fitCanvas(double ratio);

// Offers the file at `path` in the page's file system as a download called `name` (the page's
// script web/aloft-save.js); "" or why not.
std::string download(const std::string& path, const std::string& name);
// Opens the browser's file picker for files ending in `extension`.
void askForUpload(const std::string& extension);
// The file picked since the last call, once: copied into the page's file system at `path`, or
// `error` saying why it could not be (then `path` is empty).
struct Upload {
  std::string path, name, error;
};
std::optional<Upload> takeUpload();
// A pulse of the phone's vibration, where the browser has it (web/aloft-phone.js).
void vibrate(int milliseconds);

}  // namespace aloft::page
