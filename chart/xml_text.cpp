/*
 * Walks text of unknown bytes one UTF-8 character at a time: the escaper moves on by the length
 * the character test gives, or by one byte where it gives 0, so it reaches the end of whatever it
 * is handed.
 */
#include "chart/xml_text.h"

#include <cstdint>

#include "base/utf8.h"

namespace chart {
size_t XmlCharacter(std::string_view s, size_t at) {
  const size_t length = base::Utf8Length(s, at);
  // A single byte still has to pass here, as valid UTF-8 includes controls that XML forbids: 0x1B
  // gives 0, 0x09 gives 1.
  if (length == 1) {
    const auto first = static_cast<uint8_t>(s[at]);
    return first >= 0x20 || first == '\t' || first == '\n' || first == '\r' ? 1 : 0;
  }
  // Of the characters of UTF-8 XML leaves out U+FFFE and U+FFFF besides the controls.
  if (length == 3 && static_cast<uint8_t>(s[at]) == 0xEF && static_cast<uint8_t>(s[at + 1]) == 0xBF &&
      static_cast<uint8_t>(s[at + 2]) >= 0xBE)
    return 0;
  return length;
}

std::string XmlEscaped(std::string_view text, bool attribute) {
  std::string s;
  for (size_t i = 0; i < text.size();) {
    const size_t length = XmlCharacter(text, i);
    if (length == 0) {
      s += base::kReplacement;
      ++i;
      continue;
    }
    const char c = text[i];
    // The first byte decides for the whole character: a longer sequence starts at 0x80 or above,
    // so it matches no case and is copied entire.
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
