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

// A whole number as an option takes it: a negative one is a number too, too small where the least is 0 or
// more, however many its digits; what is no number stays none.
TEST(NumberTest, AWholeNumberFromTheLeastToTheMost) {
  using base::Whole;
  const struct {
    std::string text;
    int64_t least, most;
    Whole read;
    int64_t value;
  } cases[] = {
      {"5", 1, 9, Whole::kNumber, 5},
      {"0", 0, 9, Whole::kNumber, 0},
      {"0", 1, 9, Whole::kTooSmall, 0},
      {"-1", 0, 9, Whole::kTooSmall, 0},
      {"-1", 1, 9, Whole::kTooSmall, 0},
      {"-0", 0, 9, Whole::kNumber, 0},
      {"-0", 1, 9, Whole::kTooSmall, 0},
      {"-5", -9, 9, Whole::kNumber, -5},
      {"-9223372036854775808", INT64_MIN, 0, Whole::kNumber, INT64_MIN},
      {"-99999999999999999999999", 0, 9, Whole::kTooSmall, 0},
      {"10", 1, 9, Whole::kTooBig, 0},
      {"99999999999999999999999", 1, 9, Whole::kTooBig, 0},
      {"", 0, 9, Whole::kNotWhole, 0},
      {"-", 0, 9, Whole::kNotWhole, 0},
      {"--1", 0, 9, Whole::kNotWhole, 0},
      {"+1", 0, 9, Whole::kNotWhole, 0},
      {"-1.5", 0, 9, Whole::kNotWhole, 0},
      {"- 1", 0, 9, Whole::kNotWhole, 0},
  };
  for (const auto& c : cases) {
    int64_t value = 0;
    EXPECT_EQ(base::ReadWhole(c.text, c.least, c.most, value), c.read) << "'" << c.text << "'";
    EXPECT_EQ(value, c.value) << "'" << c.text << "'";
  }
}

}  // namespace
