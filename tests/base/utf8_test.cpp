// UTF-8 as every layer reads it: a character, or a byte of none, and the width of a text.
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8Test, CharactersAndBytesOfNone) {
  const struct {
    std::string text;
    size_t length;  // of the character at the start
  } cases[] = {
      {"a", 1},
      {"\xC3\xA4", 2},
      {"\xE2\x82\xAC", 3},
      {"\xF0\x9F\x98\x80", 4},
      {"\xF4\x8F\xBF\xBF", 4},  // U+10FFFF, the last
      {"\x80", 0},              // a byte that only follows
      {"\xC0\xAF", 0},          // overlong
      {"\xE0\x80\xAF", 0},      // overlong
      {"\xED\xA0\x80", 0},      // a surrogate
      {"\xF4\x90\x80\x80", 0},  // beyond U+10FFFF
      {"\xE2\x82", 0},          // cut short
      {"\xFF", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(base::Utf8Length(c.text, 0), c.length) << c.text;
}

TEST(Utf8Test, TheWidthCountsEachByteOfNoCharacterAsOne) {
  EXPECT_EQ(base::Characters(""), 0u);
  EXPECT_EQ(base::Characters("A0.0"), 4u);
  EXPECT_EQ(base::Characters("\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"), 3u);
  // A terminal shows one replacement character for each.
  EXPECT_EQ(base::Characters("a\xE2\x82" "b\x80"), 5u);
}

}  // namespace
