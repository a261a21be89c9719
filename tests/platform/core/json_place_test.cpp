// A fault found in a parsed file is shown where an editor finds it: the line and column of the
// value its JSON pointer names, through nesting, lists, escapes and strings that hold brackets.

#include "platform/core/json_place.h"

#include <gtest/gtest.h>

namespace aloft {
namespace {

constexpr const char* kText = R"({
  "format": 1,
  "a/b": {"x~y": 5},
  "note": "a string with } and ] and \" in it",
  "objects": [
    {"name": "Ring", "position": [0, 55, 1410]},
    {
      "name": "Cloud"
    }
  ]
})";

struct PointerCase {
  const char* pointer;
  int line;
  int column;
};

TEST(JsonPointerPlace, FindsTheValueOrTheDeepestOneOnTheWay) {
  const PointerCase cases[] = {
      {"", 1, 1},
      {"/format", 2, 13},
      {"/a~1b/x~0y", 3, 18},
      {"/objects", 5, 14},
      {"/objects/0/position/2", 6, 42},
      {"/objects/1/name", 8, 15},
      {"/objects/1/colour", 7, 5},  // not there: the object that lacks it
      {"/objects/7", 5, 14},
  };
  for (const PointerCase& c : cases) {
    const auto [line, column] = jsonPointerPlace(kText, c.pointer);
    EXPECT_EQ(line, c.line) << c.pointer;
    EXPECT_EQ(column, c.column) << c.pointer;
  }
}

TEST(JsonPointerPlace, TurnsALoaderMessageIntoLineAndColumn) {
  EXPECT_EQ(placeAsLineAndColumn("level.json:/objects/1/name: not unique", kText),
            "level.json:8:15: not unique");
  EXPECT_EQ(placeAsLineAndColumn("level.json:3:4: invalid JSON", kText),
            "level.json:3:4: invalid JSON");
}

}  // namespace
}  // namespace aloft
