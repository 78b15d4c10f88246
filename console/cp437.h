#pragma once
// Code page 437, the character set of the PC text screen, and how its glyphs reach a terminal.
#include <cstdint>
#include <string>

namespace con {

// The Unicode glyph of each byte (0 and 255 show as blanks).
char32_t Cp437ToUnicode(uint8_t byte);
// A printable ASCII stand-in for each byte, for terminals whose locale is not UTF-8.
char Cp437ToAscii(uint8_t byte);
// The byte whose glyph is this character, for typed characters beyond ASCII; false when there is none.
bool UnicodeToCp437(char32_t ch, uint8_t& byte);

void AppendUtf8(std::string& out, char32_t ch);

}  // namespace con
