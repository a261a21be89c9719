/*
 * Holds the text being typed and edits it by whole UTF-8 characters while an entry is active.
 * Ending an entry keeps the text but drops a submit not yet taken.
 */
#include "platform/input/text_entry.h"

#include <algorithm>

namespace aloft {

namespace {

bool continuationByte(unsigned char c) {
  return (c & 0xc0) == 0x80;
}

// The length of the UTF-8 sequence that starts with `lead`; 1 for a stray byte.
std::size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xf0) return 4;
  if (lead >= 0xe0) return 3;
  if (lead >= 0xc0) return 2;
  return 1;
}

}  // namespace

void TextEntry::begin(std::string text, std::size_t maxBytes) {
  text_ = std::move(text);
  maxBytes_ = maxBytes;
  active_ = true;
  submitted_ = false;
  ++version_;
}

void TextEntry::end() {
  active_ = false;
  submitted_ = false;
}

void TextEntry::type(std::string_view utf8) {
  if (!active_) return;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // Input cut off inside a character yields just the bytes left, so `substr` and `i` stay within
    // it.
    const std::size_t length = std::min(sequenceLength(lead), utf8.size() - i);
    const bool control = lead < 0x20 || lead == 0x7f;
    // With 254 of 255 bytes used, a two-byte "é" is skipped, yet a later "a" still fits.
    if (!control && text_.size() + length <= maxBytes_) text_.append(utf8.substr(i, length));
    i += length;
  }
  ++version_;
}

void TextEntry::erase() {
  if (!active_ || text_.empty()) return;
  // Strips continuation bytes; the `pop_back` after the loop takes the lead byte.
  while (text_.size() > 1 && continuationByte(static_cast<unsigned char>(text_.back())))
    text_.pop_back();
  text_.pop_back();
  ++version_;
}

void TextEntry::submit() {
  if (active_) submitted_ = true;
}

bool TextEntry::takeSubmit() {
  const bool was = submitted_;
  submitted_ = false;
  return was;
}

}  // namespace aloft
