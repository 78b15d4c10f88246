// Whole numbers as every reader of ours takes them: decimal digits alone, the whole text, no more than
// the most the reader takes.
#include "base/number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(NumberTest, DigitsAloneUpToTheMost) {
  using base::Decimal;
  const struct {
    std::string text;
    uint64_t most;
    Decimal read;
    uint64_t value;
  } cases[] = {
      {"0", 9, Decimal::kNumber, 0},
      {"007", 9, Decimal::kNumber, 7},
      {"999", 999, Decimal::kNumber, 999},
      {"1000", 999, Decimal::kTooBig, 0},
      {"18446744073709551615", UINT64_MAX, Decimal::kNumber, UINT64_MAX},
      // Beyond 64 bits: too big, not wrapped around.
      {"18446744073709551616", UINT64_MAX, Decimal::kTooBig, 0},
      {"99999999999999999999999999", 5, Decimal::kTooBig, 0},
      // Anything but digits, also after digits too many for 64 bits: no number at all.
      {"", 9, Decimal::kNotDigits, 0},
      {"+1", 9, Decimal::kNotDigits, 0},
      {"-1", 9, Decimal::kNotDigits, 0},
      {" 1", 9, Decimal::kNotDigits, 0},
      {"1 ", 9, Decimal::kNotDigits, 0},
      {"1.5", 9, Decimal::kNotDigits, 0},
      {"0x10", 99, Decimal::kNotDigits, 0},
      {"99999999999999999999999999x", 5, Decimal::kNotDigits, 0},
  };
  for (const auto& c : cases) {
    uint64_t value = 0;
    EXPECT_EQ(base::ReadDecimal(c.text, c.most, value), c.read) << "'" << c.text << "'";
    EXPECT_EQ(value, c.value) << "'" << c.text << "'";
  }
}

}  // namespace
