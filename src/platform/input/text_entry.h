#pragma once
// Where a name field of the user interface and the front-end meet. A field that wants typing
// begins an entry with its text; while one is active the front-end hands it the characters typed
// (the system's text input, so any keyboard layout and input method works) and Backspace, and
// Enter submits it. The field reads the text back each frame and ends the entry when it closes.
//
//   entry.begin("aloft-save-2026-12-31.json", 255);   // the field
//   entry.type("é"); entry.erase(); entry.submit();    // the front-end, or a test
//   if (entry.version() != seen) name = entry.text();  // the field, each frame

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/service.h"

namespace aloft {

class TextEntry : public Service {
 public:
  // Starts typing into a field holding `text`, which may grow to `maxBytes` bytes of UTF-8.
  void begin(std::string text, std::size_t maxBytes);
  void end();
  bool active() const { return active_; }

  const std::string& text() const { return text_; }
  // Counts every change of the text, so a field sees what it has not shown yet.
  int version() const { return version_; }

  // Adds typed characters; control characters are dropped and nothing is added past the limit
  // (a character whose bytes do not all fit is left out whole).
  void type(std::string_view utf8);
  // Takes away the last character, all of its bytes.
  void erase();
  // Enter was pressed; takeSubmit() answers true once for it.
  void submit();
  bool takeSubmit();

 private:
  std::string text_;
  std::size_t maxBytes_ = 0;
  bool active_ = false;
  bool submitted_ = false;
  int version_ = 0;
};

}  // namespace aloft
