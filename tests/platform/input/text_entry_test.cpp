// The name field's typing: whole characters in and out, nothing past the limit, no control
// characters, and Enter answered once.

#include "platform/input/text_entry.h"

#include <gtest/gtest.h>

#include <string>

namespace aloft::test {
namespace {

TEST(TextEntry, TypesAndErasesWholeCharactersWithinItsLimit) {
  TextEntry entry;
  entry.type("ignored");
  EXPECT_EQ(entry.text(), "") << "typing before begin";

  entry.begin("ab", 6);
  const int begun = entry.version();
  entry.type("c\t\x7f\n");  // control characters are dropped
  EXPECT_EQ(entry.text(), "abc");
  EXPECT_GT(entry.version(), begun);
  entry.type("\xc3\xa9\xe2\x82\xac");  // é (2 bytes) fits, € (3 bytes) would make 8
  EXPECT_EQ(entry.text(), "abc\xc3\xa9");
  entry.erase();
  EXPECT_EQ(entry.text(), "abc") << "both bytes of é go";
  entry.type("\xe2\x82\xac");
  EXPECT_EQ(entry.text(), "abc\xe2\x82\xac");
  for (int i = 0; i < 6; ++i)
    entry.erase();
  EXPECT_EQ(entry.text(), "");

  EXPECT_FALSE(entry.takeSubmit());
  entry.submit();
  EXPECT_TRUE(entry.takeSubmit());
  EXPECT_FALSE(entry.takeSubmit()) << "Enter is answered once";
  entry.end();
  entry.submit();
  EXPECT_FALSE(entry.takeSubmit()) << "Enter after the field closed";
}

}  // namespace
}  // namespace aloft::test
