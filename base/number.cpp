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

std::string Counted(int64_t n, std::string_view noun) {
  std::string text = std::to_string(n) + " " + std::string(noun);
  if (n != 1) text += !noun.empty() && noun.back() == 's' ? "es" : "s";
  return text;
}

}  // namespace base
