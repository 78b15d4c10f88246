/*
 * Makes bytes of files fit for messages: Printable escapes them, Shortened cuts them between
 * characters. Both step over a single byte where no character begins, so malformed input cannot
 * stall their loops.
 */
#include "base/shown_text.h"

#include "base/utf8.h"

namespace base {

std::string Printable(std::string_view bytes, bool utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // 0 marks a byte to escape alone: one of no character, or, without utf8, one above 127.
    size_t length = b < 128 ? 1 : utf8 ? Utf8Length(bytes, i) : 0;
    // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
    const bool c1 = length == 2 && b == 0xC2 && static_cast<unsigned char>(bytes[i + 1]) < 0xA0;
    if (b == '\\') {
      s += "\\\\";
    } else if (length > 1 && !c1) {
      s.append(bytes.substr(i, length));
    } else if (b >= 32 && b < 127) {
      s.push_back(bytes[i]);
    } else {
      // Each byte on its own, those of a C1 control too.
      for (size_t k = 0; k < (length == 0 ? 1 : length); ++k) {
        const auto byte = static_cast<unsigned char>(bytes[i + k]);
        s += "\\x";
        s.push_back(kHex[byte >> 4]);
        s.push_back(kHex[byte & 15]);
      }
    }
    i += length == 0 ? 1 : length;
  }
  return s;
}

std::string Shortened(std::string_view text, size_t most) {
  size_t characters = 0, cut = 0;
  for (size_t i = 0; i < text.size(); ++characters) {
    // With most at 80, cut is where the 78th character begins: 77 characters and three dots make
    // 80. The subtraction is unsigned, so most has to be at least 3.
    if (characters == most - 3) cut = i;
    const size_t length = Utf8Length(text, i);
    i += length == 0 ? 1 : length;
  }
  if (characters <= most) return std::string(text);
  return std::string(text.substr(0, cut)) + "...";
}

}  // namespace base
