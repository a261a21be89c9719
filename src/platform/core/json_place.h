#pragma once
// Where a value of a JSON text starts, by its JSON pointer, so that a fault found in the parsed
// value ("file:/objects/3/position: ...") can be shown at its line and column as an editor counts
// them. The text is walked without building anything; a pointer that goes further than the text
// stops at the deepest value it reaches, which is where the missing part belongs.

#include <string>
#include <string_view>
#include <utility>

namespace aloft {

// Line and column (1-based) of the value at `pointer` ("" or "/" the whole text), or of the
// deepest value on its way. A text that is not JSON gives the place where the walk gave up.
std::pair<int, int> jsonPointerPlace(std::string_view text, std::string_view pointer);

// "file:/pointer: what" turned into "file:line:column: what" with `text` the file's text; any
// other message comes back as it is.
std::string placeAsLineAndColumn(const std::string& message, std::string_view text);

}  // namespace aloft
