#pragma once
// Text to a signed 16-bit number, the one rule behind the menu choice, typed numbers and the segment and
// bit fields of a statement-list line: blanks and tabs before it, an optional sign, an optional base
// prefix ("$", "x", "X", "0x", "0X" hexadecimal, "%" binary, "&" octal), then digits to the end of the
// text (a NUL byte ends it early). Nothing may follow the digits, not even a blank. Magnitudes beyond 32
// bits (signed in decimal, unsigned in the other bases) fail; a value beyond 16 bits keeps its low 16.
#include <cstdint>
#include <string_view>

namespace syntax {

struct Number {
  bool ok;
  int16_t value;  // 0 when the conversion failed
};

Number ConvertNumber(std::string_view text);

// The same conversion before the cut to 16 bits: the whole value, so that a caller can tell a number too
// large for 16 bits from the small one its low bits would give.
struct WideNumber {
  bool ok;
  int64_t value;  // 0 when the conversion failed
  // Failed only because the magnitude is beyond 32 bits: a number all the same, too large for any field.
  bool too_large = false;
};
WideNumber ConvertNumberWide(std::string_view text);

}  // namespace syntax
