#include "platform/core/json_place.h"

#include <fmt/format.h>

#include <cctype>
#include <vector>

#include "platform/core/json_text.h"

namespace aloft {

namespace {

// A cursor over the text that skips what a walk to a pointer does not need to look into.
class Walk {
 public:
  explicit Walk(std::string_view text) : text_(text) {}

  std::size_t at() const { return i_; }
  bool done() const { return i_ >= text_.size(); }
  char peek() const { return done() ? '\0' : text_[i_]; }

  void space() {
    while (!done() && std::isspace(static_cast<unsigned char>(text_[i_])))
      ++i_;
  }
  // A string at the cursor, its escapes kept as they are written except \" and \\.
  bool string(std::string& out) {
    if (peek() != '"') return false;
    ++i_;
    out.clear();
    while (!done() && text_[i_] != '"') {
      if (text_[i_] == '\\' && i_ + 1 < text_.size()) ++i_;
      out += text_[i_++];
    }
    if (done()) return false;
    ++i_;
    return true;
  }
  // The value at the cursor, whatever it is.
  bool skipValue() {
    space();
    const char c = peek();
    if (c == '"') {
      std::string ignored;
      return string(ignored);
    }
    if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      ++i_;
      space();
      if (peek() == close) return ++i_, true;
      while (true) {
        if (c == '{') {
          std::string key;
          space();
          if (!string(key)) return false;
          space();
          if (peek() != ':') return false;
          ++i_;
        }
        if (!skipValue()) return false;
        space();
        if (peek() == ',') {
          ++i_;
          continue;
        }
        if (peek() != close) return false;
        ++i_;
        return true;
      }
    }
    const std::size_t from = i_;
    while (!done() && peek() != ',' && peek() != '}' && peek() != ']' &&
           !std::isspace(static_cast<unsigned char>(peek())))
      ++i_;
    return i_ > from;
  }
  // Moves into the member `key` of the object, or the entry `key` of the list, at the cursor.
  bool enter(const std::string& key) {
    space();
    const char c = peek();
    if (c != '{' && c != '[') return false;
    ++i_;
    std::size_t index = 0;
    const bool list = c == '[';
    while (true) {
      space();
      if (peek() == '}' || peek() == ']') return false;
      if (!list) {
        std::string name;
        if (!string(name)) return false;
        space();
        if (peek() != ':') return false;
        ++i_;
        space();
        if (name == key) return true;
      } else if (std::to_string(index) == key) {
        return true;
      }
      if (!skipValue()) return false;
      space();
      if (peek() != ',') return false;
      ++i_;
      ++index;
    }
  }
  void moveTo(std::size_t at) { i_ = at; }

 private:
  std::string_view text_;
  std::size_t i_ = 0;
};

// The tokens of a pointer with "~1" and "~0" read back.
std::vector<std::string> pointerTokens(std::string_view pointer) {
  std::vector<std::string> tokens;
  if (pointer.empty() || pointer == "/") return tokens;
  std::string token;
  for (std::size_t i = 1; i <= pointer.size(); ++i) {
    if (i == pointer.size() || pointer[i] == '/') {
      tokens.push_back(token);
      token.clear();
    } else if (pointer[i] == '~' && i + 1 < pointer.size()) {
      token += pointer[++i] == '1' ? '/' : '~';
    } else {
      token += pointer[i];
    }
  }
  return tokens;
}

}  // namespace

std::pair<int, int> jsonPointerPlace(std::string_view text, std::string_view pointer) {
  Walk walk(text);
  walk.space();
  std::size_t reached = walk.at();
  for (const std::string& token : pointerTokens(pointer)) {
    if (!walk.enter(token)) break;
    reached = walk.at();
  }
  return lineAndColumn(text, reached);
}

std::string placeAsLineAndColumn(const std::string& message, std::string_view text) {
  // The pointer follows the file's name and runs to the next ": ".
  const std::size_t start = message.find(":/");
  if (start == std::string::npos) return message;
  const std::size_t end = message.find(": ", start + 1);
  const std::string pointer =
      message.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
  const auto [line, column] = jsonPointerPlace(text, pointer);
  return fmt::format("{}:{}:{}{}", message.substr(0, start), line, column,
                     end == std::string::npos ? "" : message.substr(end));
}

}  // namespace aloft
