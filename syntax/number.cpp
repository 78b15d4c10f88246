/*
 * Blanks, sign and base prefix are stripped in that order, then the digits accumulate in 64 bits
 * against a 32-bit limit. ConvertNumber takes that result and keeps its low 16 bits, so 65535
 * becomes -1 and 65536 becomes 0.
 */
#include "syntax/number.h"

namespace syntax {
namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // 99 is above every base, so the caller's digit test refuses the character.
  return 99;
}

}  // namespace

WideNumber ConvertNumberWide(std::string_view text) {
  constexpr WideNumber kFailed{false, 0};
  size_t end = text.find('\0');
  if (end != std::string_view::npos) text = text.substr(0, end);

  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  int base = 10;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  } else if (i < text.size() && text[i] == '%') {
    base = 2;
    ++i;
  } else if (i < text.size() && text[i] == '&') {
    base = 8;
    ++i;
  }

  // Empty text fails here, and so does a sign or prefix without digits, such as "-" or "$".
  if (i == text.size()) return kFailed;
  // Decimal admits -2147483648 but not 2147483648; the other bases reach 4294967295 with either
  // sign.
  const uint64_t limit = base == 10 ? (negative ? 2147483648ULL : 2147483647ULL) : 4294967295ULL;
  uint64_t magnitude = 0;
  bool too_large = false;
  for (; i < text.size(); ++i) {
    int digit = DigitValue(text[i]);
    if (digit >= base) return kFailed;
    if (too_large) continue;  // the rest must still be digits for this to be a number
    magnitude = magnitude * base + digit;
    // Accumulation stops at the first excess, so magnitude cannot overflow 64 bits however long
    // the text is.
    too_large = magnitude > limit;
  }
  if (too_large) return {false, 0, true};
  int64_t value = static_cast<int64_t>(magnitude);
  return {true, negative ? -value : value};
}

Number ConvertNumber(std::string_view text) {
  WideNumber wide = ConvertNumberWide(text);
  if (!wide.ok) return {false, 0};
  uint32_t bits = static_cast<uint32_t>(wide.value);
  return {true, static_cast<int16_t>(static_cast<uint16_t>(bits & 0xFFFF))};
}

}  // namespace syntax
