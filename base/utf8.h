#pragma once
// UTF-8, read one way for every layer: the length of the character that begins at a place, which tells
// a character from a byte of none, and the width of a text in characters, as a terminal or a monospace
// font lays it out.
#include <cstddef>
#include <string_view>

namespace base {

// The length of the character of UTF-8 that begins at `at`: 1 to 4, or 0 when the bytes there are none
// (a byte that begins no character, a sequence cut short or overlong, a surrogate, beyond U+10FFFF).
size_t Utf8Length(std::string_view text, size_t at);

// The width of a text in characters: a character of UTF-8 is one, however many bytes it takes, and so is
// each byte of no character, which a terminal shows as one replacement character.
size_t Characters(std::string_view text);

// U+FFFD, which stands in for a byte of no character where the text must be valid UTF-8.
inline constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace base
