// Text in an SVG chart or a JUnit report: what XML gives a meaning escaped, what it does not allow
// replaced, so that any name or message makes a well-formed document (the end-to-end tests read whole
// documents with xmllint).
#include "chart/xml_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(XmlTextTest, TextIsEscapedAndWhatXmlDoesNotAllowIsReplaced) {
  const std::string r = "\xEF\xBF\xBD";  // U+FFFD
  const struct {
    std::string in, text, attribute;
  } cases[] = {
      {"a & b <c> \"d\" 'e'", "a &amp; b &lt;c&gt; &quot;d&quot; 'e'", "a &amp; b &lt;c&gt; &quot;d&quot; 'e'"},
      // Line ends and tabs stay in text; in an attribute they would be read as blanks.
      {"1\n2\t3\r", "1\n2\t3&#13;", "1&#10;2&#9;3&#13;"},
      {std::string("\x01\x1b[0m\x7f", 6), r + r + "[0m\x7f", r + r + "[0m\x7f"},
      {std::string("nul\0!", 5), "nul" + r + "!", "nul" + r + "!"},
      // Whole characters of UTF-8 stay: two, three and four bytes.
      {"\xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80", "\xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80", "\xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      // A lone byte of Latin-1, a cut sequence, an overlong form, a surrogate, U+FFFE and beyond U+10FFFF:
      // each byte that is no part of a character is replaced on its own.
      {"\xE4x", r + "x", r + "x"},
      {"\xE2\x82", r + r, r + r},
      {"\xC0\x80", r + r, r + r},
      {"\xED\xA0\x80", r + r + r, r + r + r},
      {"\xEF\xBF\xBE", r + r + r, r + r + r},
      {"\xF4\x90\x80\x80", r + r + r + r, r + r + r + r},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(chart::XmlEscaped(c.in, false), c.text) << c.in;
    EXPECT_EQ(chart::XmlEscaped(c.in, true), c.attribute) << c.in;
  }
}

}  // namespace
