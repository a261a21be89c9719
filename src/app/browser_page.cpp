/*
 * Bridges C++ calls to the page's JavaScript: a wrapper passes C strings and numbers to an EM_JS
 * function, whose body runs in the browser and asks Module.page or the canvas. Text going out is
 * decoded from the program's memory by UTF8ToString; text coming back is written into a buffer the
 * wrapper owns, then trimmed at its terminator.
 */
#include "app/browser_page.h"

#include <emscripten.h>

namespace aloft::page {

namespace {

// clang-format off
EM_JS(int, jsOnline, (), { return Module.page.online() ? 1 : 0; });
EM_JS(int, jsTouchOnly, (), { return Module.page.touchOnly() ? 1 : 0; });
EM_JS(void, jsOpen, (const char* address), { Module.page.open(UTF8ToString(address)); });
EM_JS(int, jsShare, (const char* subject, const char* text), {
  return Module.page.share(UTF8ToString(subject), UTF8ToString(text)) ? 1 : 0;
});
EM_JS(void, jsCopy, (const char* text), { Module.page.copy(UTF8ToString(text)); });
EM_JS(int, jsStorageKept, (), { return Module.page.storageKept() ? 1 : 0; });
EM_JS(void, jsPersist, (), { Module.page.persist(); });
EM_JS(void, jsExited, (int status), { Module.page.exited(status); });
EM_JS(int, jsCanvasWidth, (), { return Module.canvas.width; });
EM_JS(int, jsCanvasHeight, (), { return Module.canvas.height; });
// The ratio is capped by the device's own, or by 1 where the browser reports none: 2 asked on a
// 1.5 device makes an 800 x 600 place 1200 x 900 pixels. The size stays at least 1 x 1, and is
// assigned only when it differs, since setting a canvas's width or height clears it.
EM_JS(void, jsFitCanvas, (double ratio), {
  var canvas = Module.canvas;
  var r = Math.min(ratio, window.devicePixelRatio || 1);
  var w = Math.max(1, Math.round(canvas.clientWidth * r));
  var h = Math.max(1, Math.round(canvas.clientHeight * r));
  if (canvas.width != w) canvas.width = w;
  if (canvas.height != h) canvas.height = h;
});
// A page script without a vibrate function makes this a no-op.
EM_JS(void, jsVibrate, (int ms), { if (Module.page.vibrate) Module.page.vibrate(ms); });
// A string handed back to the game goes into its buffer, cut short to fit.
EM_JS(void, jsDownload, (const char* path, const char* name, char* why, int size), {
  stringToUTF8(Module.page.download(UTF8ToString(path), UTF8ToString(name)), why, size);
});
EM_JS(void, jsAskForUpload, (const char* extension), {
  Module.page.askForUpload(UTF8ToString(extension));
});
// "path\nname\nerror" in `out`, or 0 while nothing was picked.
EM_JS(int, jsTakeUpload, (char* out, int size), {
  var upload = Module.page.takeUpload();
  if (!upload) return 0;
  stringToUTF8(upload.path + "\n" + upload.name + "\n" + upload.error, out, size);
  return 1;
});
// clang-format on

constexpr int kMessageBytes = 4096;

}  // namespace

bool online() {
  return jsOnline() != 0;
}

bool touchOnly() {
  return jsTouchOnly() != 0;
}

void open(const std::string& address) {
  jsOpen(address.c_str());
}

bool share(const std::string& subject, const std::string& text) {
  return jsShare(subject.c_str(), text.c_str()) != 0;
}

void copy(const std::string& text) {
  jsCopy(text.c_str());
}

bool storageKept() {
  return jsStorageKept() != 0;
}

void persist() {
  jsPersist();
}

void exited(int status) {
  jsExited(status);
}

int canvasWidth() {
  return jsCanvasWidth();
}

int canvasHeight() {
  return jsCanvasHeight();
}

void fitCanvas(double ratio) {
  jsFitCanvas(ratio);
}

void vibrate(int milliseconds) {
  jsVibrate(milliseconds);
}

std::string download(const std::string& path, const std::string& name) {
  std::string why(kMessageBytes, '\0');
  jsDownload(path.c_str(), name.c_str(), why.data(), kMessageBytes);
  // stringToUTF8 ends its output with a NUL within the given size, so find() succeeds and at most
  // 4095 bytes of the reason remain.
  why.resize(why.find('\0'));
  return why;
}

void askForUpload(const std::string& extension) {
  jsAskForUpload(extension.c_str());
}

std::optional<Upload> takeUpload() {
  std::string text(kMessageBytes, '\0');
  if (!jsTakeUpload(text.data(), kMessageBytes)) return std::nullopt;
  text.resize(text.find('\0'));
  // For "/tmp/a\na\n" first is 6 and second is 8: path "/tmp/a", name "a", error empty. Only two
  // breaks are looked for, so the error may hold more. With no break, first + 1 wraps to 0 and
  // both searches fail.
  const std::size_t first = text.find('\n');
  const std::size_t second = text.find('\n', first + 1);
  if (first == std::string::npos || second == std::string::npos)
    return Upload{"", "", "the page handed over no file"};
  return Upload{text.substr(0, first), text.substr(first + 1, second - first - 1),
                text.substr(second + 1)};
}

}  // namespace aloft::page
