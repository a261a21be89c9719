/*
 * Lists the label's fields for the type registry, turns alignment names into points of the
 * rectangle, and breaks long strings into lines.
 */
#include "platform/ui/text.h"

#include "platform/core/field_helpers.h"

namespace aloft {

void Text::describe(TypeBuilder<Text>& type) {
  type.field("text", &Text::text);
  type.field("fontSize", &Text::fontSize);
  type.field("color", &Text::color);
  type.field("alignment", &Text::alignment);
  type.field("bold", &Text::bold);
  type.field("shadow", &Text::shadow);
}

bool FieldCodec<TextAlignment>::read(const Json& j, TextAlignment& out, LoadContext& ctx) {
  static const NamedValues<TextAlignment> names = {
      {"top-left", {{0, 1}}},    {"top", {{0.5f, 1}}},       {"top-right", {{1, 1}}},
      {"left", {{0, 0.5f}}},     {"center", {{0.5f, 0.5f}}}, {"right", {{1, 0.5f}}},
      {"bottom-left", {{0, 0}}}, {"bottom", {{0.5f, 0}}},    {"bottom-right", {{1, 0}}}};
  return readNamedValue(j, out, ctx, names);
}

// Counts bytes and cuts as soon as a line grows past the limit, at the last break if it has one.
// With lineLength 4, "ab/cdef" overflows at 'd': "ab/" goes out, "cd" stays and grows to "cdef",
// giving "ab/\ncdef".
std::string wrappedLines(std::string_view text, std::size_t lineLength) {
  std::string out, line;
  std::size_t lastBreak = std::string::npos;  // in `line`, just after a space or '/'
  for (const char c : text) {
    if (c == '\n') {
      out += line + '\n';
      line.clear();
      lastBreak = std::string::npos;
      continue;
    }
    line += c;
    if (c == ' ' || c == '/') lastBreak = line.size();
    if (line.size() <= lineLength) continue;
    const std::size_t cut = lastBreak != std::string::npos ? lastBreak : lineLength;
    std::string head = line.substr(0, cut);
    while (!head.empty() && head.back() == ' ')
      head.pop_back();
    out += head + '\n';
    line.erase(0, cut);
    // What is left came after the last break, so it holds none; the old index would point into
    // erased text.
    lastBreak = std::string::npos;
  }
  return out + line;
}

}  // namespace aloft
