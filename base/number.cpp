#include "base/number.h"

#include <charconv>
#include <system_error>

namespace base {

Decimal ReadDecimal(std::string_view text, uint64_t most, uint64_t& value) {
  const char* end = text.data() + text.size();
  uint64_t read = 0;
  // For an unsigned type from_chars takes neither sign; it stops at the first byte that is no digit, also
  // when the digits before it are too many.
  const auto [stop, error] = std::from_chars(text.data(), end, read);
  if (stop != end || error == std::errc::invalid_argument) return Decimal::kNotDigits;
  if (error == std::errc::result_out_of_range || read > most) return Decimal::kTooBig;
  value = read;
  return Decimal::kNumber;
}

Whole ReadWhole(std::string_view text, int64_t least, int64_t most, int64_t& value) {
  const bool negative = text.size() > 1 && text[0] == '-';
  uint64_t magnitude = 0;
  switch (ReadDecimal(negative ? text.substr(1) : text, UINT64_MAX, magnitude)) {
    case Decimal::kNumber: break;
    case Decimal::kNotDigits: return Whole::kNotWhole;
    // Beyond 64 bits either way: past either end of any range.
    case Decimal::kTooBig: return negative ? Whole::kTooSmall : Whole::kTooBig;
  }
  const __int128 whole = negative ? -static_cast<__int128>(magnitude) : static_cast<__int128>(magnitude);
  if (whole < least) return Whole::kTooSmall;
  if (whole > most) return Whole::kTooBig;
  value = static_cast<int64_t>(whole);
  return Whole::kNumber;
}

std::string Counted(int64_t n, std::string_view noun) {
  std::string text = std::to_string(n) + " " + std::string(noun);
  if (n != 1) text += !noun.empty() && noun.back() == 's' ? "es" : "s";
  return text;
}

}  // namespace base
