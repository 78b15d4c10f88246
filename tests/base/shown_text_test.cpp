// What the command line shows of the text of files: every byte a terminal would act on escaped, and
// quotes cut short, so that no file can steer the terminal or fill it.
#include "base/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShownTextTest, BytesATerminalWouldActOnAreEscaped) {
  const struct {
    std::string in, utf8, ascii;
  } cases[] = {
      {"UE0.0 ok", "UE0.0 ok", "UE0.0 ok"},
      {"a\\b", "a\\\\b", "a\\\\b"},
      // C0 controls and DEL, whatever the mode.
      {std::string("\x1b[2J\a\t\0\x7f", 8), "\\x1b[2J\\x07\\x09\\x00\\x7f", "\\x1b[2J\\x07\\x09\\x00\\x7f"},
      // Characters of UTF-8 stay where they are asked for; a list's bytes above 127 never do.
      {"\xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80", "\xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80",
       "\\xc3\\xa4 \\xe2\\x82\\xac \\xf0\\x9f\\x98\\x80"},
      // C1 controls (U+0080 to U+009F) are controls in UTF-8 too, CSI among them; U+00A0 is none.
      {"\xC2\x9B" "2J \xC2\x85 \xC2\xA0", "\\xc2\\x9b" "2J \\xc2\\x85 \xC2\xA0", "\\xc2\\x9b" "2J \\xc2\\x85 \\xc2\\xa0"},
      // Bytes of no character: a lone byte, a cut sequence, an overlong form, a surrogate, beyond U+10FFFF.
      {"\x9B" "2J \xFF", "\\x9b" "2J \\xff", "\\x9b" "2J \\xff"},
      {"\xE2\x82", "\\xe2\\x82", "\\xe2\\x82"},
      {"\xC0\xAF", "\\xc0\\xaf", "\\xc0\\xaf"},
      {"\xED\xA0\x80", "\\xed\\xa0\\x80", "\\xed\\xa0\\x80"},
      {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", "\\xf4\\x90\\x80\\x80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base::Printable(c.in, true), c.utf8) << c.in;
    EXPECT_EQ(base::Printable(c.in, false), c.ascii) << c.in;
  }
}

TEST(ShownTextTest, QuotesAreCutToEightyCharacters) {
  const std::string eighty(80, 'x');
  EXPECT_EQ(base::Shortened(eighty), eighty);
  // Appended in place: GCC 12 takes a temporary's operator+ here for an overflow, which it is not.
  std::string longer = eighty, cut(77, 'x');
  longer += 'y';
  cut += "...";
  EXPECT_EQ(base::Shortened(longer), cut);
  // Characters, not bytes: a cut never splits one, and a byte of no character counts as one.
  std::string umlauts;
  for (int i = 0; i < 80; ++i) umlauts += "\xC3\xA4";
  EXPECT_EQ(base::Shortened(umlauts), umlauts);
  EXPECT_EQ(base::Shortened(umlauts + "\xFF"), umlauts.substr(0, 77 * 2) + "...");
  EXPECT_EQ(base::Shortened(std::string(100, '\xFF')), std::string(77, '\xFF') + "...");
}

}  // namespace
