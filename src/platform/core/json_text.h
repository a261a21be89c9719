#pragma once
// Parsing the text of a data file (scenes, prefabs, the build list, settings) into JSON, with the
// checks every such file gets: bracket nesting is limited before parsing, a key given twice in one
// object is refused, and every fault of the text, including numbers too large for a double, is one
// message "file:line:column: message" or "file:/pointer: message" — never an exception.

#include <nlohmann/json.hpp>

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace aloft {

// JSON levels; deeper files are refused before parsing.
inline constexpr int kMaxJsonNesting = 256;

// Parses `text` read from `file`. Returns the value, or nothing with `error` set. Without
// `quoteText` a syntax error gives only its place, for files that hold secrets (the parser's
// reason can repeat the text it last read).
std::optional<nlohmann::json> parseJsonText(std::string_view text, const std::string& file,
                                            std::string& error, bool quoteText = true);

// A library exception's message without its "[json.exception...]" lead, for the same messages.
std::string exceptionReason(const std::exception& e);

// Checks a raw text's bracket nesting without parsing it. Returns "" or "line:column: message".
std::string checkNesting(std::string_view text, int limit);
// One key as a token of a JSON pointer ("~" and "/" escaped), for "file:/pointer" places.
std::string jsonPointerToken(const std::string& key);
// Line and column (1-based) of a byte offset.
std::pair<int, int> lineAndColumn(std::string_view text, std::size_t offset);

}  // namespace aloft
