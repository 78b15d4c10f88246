#pragma once
// Whole numbers as users write them in arguments, in scenario files and in traces: decimal digits alone,
// read by std::from_chars, so that a number means the same in every reader and none can overflow on its
// way in.
#include <cstdint>
#include <string>
#include <string_view>

namespace base {

enum class Decimal : uint8_t {
  kNumber,     // the value is given
  kNotDigits,  // empty, or a byte that is no digit anywhere in it (a sign, a blank, a point)
  kTooBig,     // digits alone, but more than the most taken
};

// The whole text as decimal digits, with nothing before, between or after them; its value when it is no
// more than `most`, else `value` stays as it was.
Decimal ReadDecimal(std::string_view text, uint64_t most, uint64_t& value);

// A whole number as an option takes it, from `least` to `most`: decimal digits alone, or a minus sign and
// then digits, which is a whole number too, below 0, and so too small for an option that takes none below
// 0 rather than no number at all. `value` is set only for kNumber.
enum class Whole : uint8_t { kNumber, kNotWhole, kTooSmall, kTooBig };
Whole ReadWhole(std::string_view text, int64_t least, int64_t most, int64_t& value);

// A count and its noun, one or more as it says: "1 step", "2 steps", "1 pass", "3 passes".
std::string Counted(int64_t n, std::string_view noun);

}  // namespace base
