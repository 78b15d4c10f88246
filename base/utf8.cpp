/*
 * Checks UTF-8 without decoding it: the first byte settles the length and the range allowed for
 * the second, and Characters walks a text by these lengths.
 */
#include "base/utf8.h"

#include <cstdint>

namespace base {

size_t Utf8Length(std::string_view text, size_t at) {
  // Past the end this gives 0, which is no continuation byte, so a sequence cut short fails like a
  // malformed one.
  const auto b = [&](size_t i) { return at + i < text.size() ? static_cast<uint8_t>(text[at + i]) : 0; };
  const auto follows = [&](size_t i, uint8_t low = 0x80, uint8_t high = 0xBF) { return b(i) >= low && b(i) <= high; };
  if (at >= text.size()) return 0;
  const uint8_t first = b(0);
  if (first < 0x80) return 1;
  if (first >= 0xC2 && first <= 0xDF) return follows(1) ? 2 : 0;
  if (first >= 0xE0 && first <= 0xEF) {
    // No overlong forms, and no surrogates (U+D800 to U+DFFF).
    const bool second = first == 0xE0 ? follows(1, 0xA0) : first == 0xED ? follows(1, 0x80, 0x9F) : follows(1);
    return second && follows(2) ? 3 : 0;
  }
  if (first >= 0xF0 && first <= 0xF4) {
    // F0 8F BF BF would be U+FFFF in four bytes, hence 90 as the least; F4 8F BF BF is U+10FFFF,
    // the last.
    const bool second = first == 0xF0 ? follows(1, 0x90) : first == 0xF4 ? follows(1, 0x80, 0x8F) : follows(1);
    return second && follows(2) && follows(3) ? 4 : 0;
  }
  return 0;
}

size_t Characters(std::string_view text) {
  size_t characters = 0;
  for (size_t i = 0; i < text.size(); ++characters) {
    const size_t length = Utf8Length(text, i);
    i += length == 0 ? 1 : length;
  }
  return characters;
}

}  // namespace base
