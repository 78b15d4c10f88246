/*
 * Walks a byte string one UTF-8 sequence at a time and copies it out with markup characters
 * replaced. XmlCharacter judges the sequence at one place, and XmlEscaped steps on by the length
 * it returns, taking 0 as the sign to replace a byte.
 */
#include "chart/xml_text.h"

#include <cstdint>

namespace chart {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

size_t XmlCharacter(std::string_view s, size_t at) {
  // A byte past the end reads as 0, which lies in no follower range, so a sequence cut short fails
  // like a wrong one.
  const auto b = [&](size_t i) { return at + i < s.size() ? static_cast<uint8_t>(s[at + i]) : 0; };
  const auto follows = [&](size_t i, uint8_t low = 0x80, uint8_t high = 0xBF) { return b(i) >= low && b(i) <= high; };
  const uint8_t first = b(0);
  if (first < 0x80) return first >= 0x20 || first == '\t' || first == '\n' || first == '\r' ? 1 : 0;
  if (first >= 0xC2 && first <= 0xDF) return follows(1) ? 2 : 0;
  if (first >= 0xE0 && first <= 0xEF) {
    // No overlong forms, no surrogates (U+D800 to U+DFFF), and not U+FFFE or U+FFFF.
    const bool second = first == 0xE0 ? follows(1, 0xA0) : first == 0xED ? follows(1, 0x80, 0x9F) : follows(1);
    if (!second || !follows(2)) return 0;
    if (first == 0xEF && b(1) == 0xBF && b(2) >= 0xBE) return 0;
    return 3;
  }
  if (first >= 0xF0 && first <= 0xF4) {
    // F0 needs 90 or more to reach U+10000; F4 stops at 8F, the end of Unicode at U+10FFFF.
    const bool second = first == 0xF0 ? follows(1, 0x90) : first == 0xF4 ? follows(1, 0x80, 0x8F) : follows(1);
    return second && follows(2) && follows(3) ? 4 : 0;
  }
  return 0;
}

std::string XmlEscaped(std::string_view text, bool attribute) {
  std::string s;
  for (size_t i = 0; i < text.size();) {
    const size_t length = XmlCharacter(text, i);
    if (length == 0) {
      s += kReplacement;
      // Only one byte is passed over: E2 82 41 gives two replacements, then "A".
      ++i;
      continue;
    }
    const char c = text[i];
    switch (c) {
      case '&': s += "&amp;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      case '"': s += "&quot;"; break;
      case '\r': s += "&#13;"; break;
      case '\t': s += attribute ? "&#9;" : "\t"; break;
      case '\n': s += attribute ? "&#10;" : "\n"; break;
      default: s.append(text.substr(i, length));
    }
    i += length;
  }
  return s;
}

}  // namespace chart
