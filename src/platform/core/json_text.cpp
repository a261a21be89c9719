/*
 * Turns a file's text into a JSON value or into one message with the place of the fault.
 * parseJsonText() first counts brackets with checkNesting(), then runs the library's event parser
 * over CheckedParse, which passes the events on to the library's own value builder while it keeps
 * a stack of the open objects and lists. A handler that returns false stops the parse, and what it
 * stored by then, a duplicate key or an error position and text, decides which message is made.
 */
#include "platform/core/json_text.h"

#include <fmt/format.h>

#include <set>
#include <vector>

namespace aloft {

namespace {

using Json = nlohmann::json;
using DomParser = nlohmann::detail::json_sax_dom_parser<Json>;

// Builds the value as the library does, and keeps the path to the value being read so that a key
// given twice can be named with its place.
class CheckedParse {
 public:
  explicit CheckedParse(Json& root) : dom_(root, false) {}

  bool null() { return value() && dom_.null(); }
  bool boolean(bool v) { return value() && dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return value() && dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return value() && dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const std::string& s) {
    return value() && dom_.number_float(v, s);
  }
  bool string(std::string& v) { return value() && dom_.string(v); }
  bool binary(Json::binary_t& v) { return value() && dom_.binary(v); }

  bool start_object(std::size_t n) {
    if (!value()) return false;
    frames_.push_back({true, {}, {}, 0});
    return dom_.start_object(n);
  }
  bool key(std::string& k) {
    Frame& frame = frames_.back();
    // The set belongs to one object's frame, so the same key may appear again in a nested or
    // neighbouring object. The check comes before the builder sees the key, which would otherwise
    // let the second value replace the first.
    if (!frame.keys.insert(k).second) {
      duplicate_ = pointer() + "/" + jsonPointerToken(k);
      duplicateKey_ = k;
      return false;
    }
    frame.key = k;
    return dom_.key(k);
  }
  bool end_object() {
    frames_.pop_back();
    return dom_.end_object();
  }
  bool start_array(std::size_t n) {
    if (!value()) return false;
    frames_.push_back({false, {}, {}, 0});
    return dom_.start_array(n);
  }
  bool end_array() {
    frames_.pop_back();
    return dom_.end_array();
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    // The fault is only stored here; parseJsonText() turns it into a message after the parse has
    // stopped.
    errorPosition_ = position;
    errorText_ = e.what();
    failed_ = true;
    return false;
  }

  bool failed() const { return failed_; }
  std::size_t errorPosition() const { return errorPosition_; }
  const std::string& errorText() const { return errorText_; }
  const std::string& duplicate() const { return duplicate_; }
  const std::string& duplicateKey() const { return duplicateKey_; }

 private:
  struct Frame {
    bool object;
    std::set<std::string> keys;
    std::string key;
    std::size_t count;
  };

  // A value starts: in a list it takes the next index.
  bool value() {
    // Counted when the value starts, so the index of the value being read is count - 1.
    if (!frames_.empty() && !frames_.back().object) ++frames_.back().count;
    return true;
  }

  // The place of the innermost open object, called from key(). For {"a":[{"x":1,"x":2}]} the
  // frames give "/a/0/x" at the second x; the last token is cut to leave "/a/0", and key() then
  // adds the repeated key itself.
  std::string pointer() const {
    std::string out;
    for (const Frame& f : frames_)
      out += "/" + (f.object ? jsonPointerToken(f.key) : std::to_string(f.count - 1));
    // The innermost object's own key is not part of the place of a key inside it.
    if (!frames_.empty() && frames_.back().object) {
      // A slash inside a key was escaped to "~1", so the last slash always starts the last token.
      const std::size_t cut = out.rfind('/');
      out.erase(cut);
    }
    return out;
  }

  DomParser dom_;
  std::vector<Frame> frames_;
  bool failed_ = false;
  std::size_t errorPosition_ = 0;
  std::string errorText_;
  std::string duplicate_;
  std::string duplicateKey_;
};

// The library's message without its "[json.exception...] ... at line 1, column 2: " lead.
std::string reasonOf(std::string reason) {
  // Each part is cut only if its marker is found, so a message with no column in it, such as one
  // about a number overflow, loses just the bracketed lead.
  if (reason.rfind("[json.exception", 0) == 0)
    if (const std::size_t close = reason.find("] "); close != std::string::npos)
      reason = reason.substr(close + 2);
  if (const std::size_t at = reason.find("column"); at != std::string::npos)
    if (const std::size_t colon = reason.find(": ", at); colon != std::string::npos)
      reason = reason.substr(colon + 2);
  return reason;
}

}  // namespace

std::string exceptionReason(const std::exception& e) {
  return reasonOf(e.what());
}

// Works in one pass over the key, so the "~" it writes is not escaped again: "a/b~c" becomes
// "a~1b~0c".
std::string jsonPointerToken(const std::string& key) {
  if (key.find_first_of("~/") == std::string::npos) return key;
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::pair<int, int> lineAndColumn(std::string_view text, std::size_t offset) {
  int line = 1;
  int column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

// Brackets inside strings do not count, and the escaped flag keeps \" from ending a string. With a
// limit of 2, "[[[" is refused at 1:3. Unbalanced brackets are not reported here but left to the
// parser.
std::string checkNesting(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) {
        auto [line, column] = lineAndColumn(text, i);
        return fmt::format("{}:{}: nested deeper than {} levels", line, column, limit);
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return "";
}

std::optional<Json> parseJsonText(std::string_view text, const std::string& file,
                                  std::string& error, bool quoteText) {
  if (std::string nesting = checkNesting(text, kMaxJsonNesting); !nesting.empty()) {
    error = file + ":" + nesting;
    return std::nullopt;
  }
  Json root;
  CheckedParse sax(root);
  bool ok = false;
  try {
    ok = Json::sax_parse(text.begin(), text.end(), &sax);
  } catch (const std::exception& e) {
    // The parser reports its faults through the handler; anything else still ends here.
    error = fmt::format("{}: invalid JSON{}", file, quoteText ? ": " + reasonOf(e.what()) : "");
    return std::nullopt;
  }
  if (ok) return root;
  // A stored place has at least its leading slash, so this test also catches a repeated empty key.
  if (!sax.duplicate().empty()) {
    error = fmt::format("{}:{}: the key \"{}\" is given twice", file, sax.duplicate(),
                        sax.duplicateKey());
    return std::nullopt;
  }
  // The parser's position counts the bytes read, including the one at fault, while lineAndColumn()
  // wants an offset from 0. In "[1,x]" the position is 4, so the offset is 3 and the column 4.
  const std::size_t offset = sax.errorPosition() > 0 ? sax.errorPosition() - 1 : 0;
  auto [line, column] = lineAndColumn(text, offset);
  const std::string reason = sax.failed() ? reasonOf(sax.errorText()) : "the text ends too early";
  error =
      fmt::format("{}:{}:{}: invalid JSON{}", file, line, column, quoteText ? ": " + reason : "");
  return std::nullopt;
}

}  // namespace aloft
