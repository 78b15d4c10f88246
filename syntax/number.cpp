#include "syntax/number.h"

#include <charconv>
#include <system_error>

namespace syntax {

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

  if (i == text.size()) return kFailed;
  const uint64_t limit = base == 10 ? (negative ? 2147483648ULL : 2147483647ULL) : 4294967295ULL;
  // Unsigned, from_chars takes no sign of its own; it reads every digit of the base, also past the most
  // it can hold, so that a number too large is told from one with a byte that is no digit.
  uint64_t magnitude = 0;
  const char* last = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data() + i, last, magnitude, base);
  if (stop != last) return kFailed;
  if (error == std::errc::result_out_of_range || magnitude > limit) return {false, 0, true};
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
