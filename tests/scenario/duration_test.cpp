// The reader of virtual time, which scenario files and omrix run share: what it takes, exactly, and each of
// its mistakes in the words a user reads.
#include "scenario/duration.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DurationTest, ReadsExactlyOrSaysWhatIsWrong) {
  const struct {
    const char* word;
    int64_t micros;     // when it reads
    const char* error;  // "" when it reads
  } cases[] = {
      {"2.5s", 2'500'000, ""},
      {"300ms", 300'000, ""},
      {"1min", 60'000'000, ""},
      {"2h", 7'200'000'000, ""},
      {"0s", 0, ""},
      {"007.50000000000000s", 7'500'000, ""},  // zeros that change nothing
      {"1.2345s", 1'234'500, ""},
      {"0.000001s", 1, ""},
      {"0.001ms", 1, ""},
      {"0.0000000025h", 9, ""},  // ten digits of fraction, and still whole microseconds
      {"1000000h", 3'600'000'000'000'000, ""},
      {"2.5", 0, "'2.5' has no unit: 2.5ms, 2.5s, 2.5min or 2.5h"},
      {"2.5x", 0, "'2.5x' has an unknown unit 'x' (one of ms, s, min, h)"},
      {"3S", 0, "'3S' has an unknown unit 'S' (one of ms, s, min, h)"},
      {"1m", 0, "'1m' has an unknown unit 'm' (one of ms, s, min, h)"},
      {"1us", 0, "'1us' has an unknown unit 'us' (one of ms, s, min, h)"},
      {"1e3s", 0, "'1e3s' has an unknown unit 'e3s' (one of ms, s, min, h)"},
      {"s", 0, "'s' is not a time: a number and a unit, such as 2.5s, 300ms, 1min or 2h"},
      {".5s", 0, "'.5s' is not a time: a number and a unit, such as 2.5s, 300ms, 1min or 2h"},
      {"5.s", 0, "'5.s' is not a time: a number and a unit, such as 2.5s, 300ms, 1min or 2h"},
      {"-1s", 0, "'-1s' is not a time: a number and a unit, such as 2.5s, 300ms, 1min or 2h"},
      {"0.0000001s", 0, "'0.0000001s' is finer than a microsecond"},
      {"0.0001ms", 0, "'0.0001ms' is finer than a microsecond"},
      {"0.00000000001h", 0, "'0.00000000001h' is finer than a microsecond"},
      {"1000000.0000001h", 0, "'1000000.0000001h' is too long (at most 1000000h)"},
      {"60000001min", 0, "'60000001min' is too long (at most 1000000h)"},
      {"99999999999999999999999999ms", 0, "'99999999999999999999999999ms' is too long (at most 1000000h)"},
  };
  for (const auto& c : cases) {
    int64_t micros = -1;
    std::string error;
    const bool read = scenario::ParseDuration(c.word, micros, error);
    EXPECT_EQ(read, std::string(c.error).empty()) << c.word;
    if (read) {
      EXPECT_EQ(micros, c.micros) << c.word;
    }
    EXPECT_EQ(error, c.error) << c.word;
  }
}

// A command's length is a count or a time, and the word decides which reader says what is wrong with it.
TEST(DurationTest, ACountOrATime) {
  const struct {
    const char* word;
    int64_t count, micros;
    const char* error;
  } cases[] = {
      {"3", 3, 0, ""},
      {"3s", 0, 3'000'000, ""},
      {"0", 0, 0, "0 is too small (at least 1)"},
      {"0ms", 0, 0, "0ms is too short (more than 0)"},
      {"2.5", 0, 0, "'2.5' has no unit: 2.5ms, 2.5s, 2.5min or 2.5h"},
      {"x", 0, 0, "'x' is not a number or a time, such as 3 or 2.5s"},
      {"99999999999999999999", 0, 0, "99999999999999999999 is too big (at most 4611686018427387904)"},
  };
  for (const auto& c : cases) {
    int64_t count = -1, micros = -1;
    std::string error;
    const bool read = scenario::ParseCountOrDuration(c.word, count, micros, error);
    EXPECT_EQ(error, c.error) << c.word;
    if (!read) continue;
    EXPECT_EQ(count, c.count) << c.word;
    EXPECT_EQ(micros, c.micros) << c.word;
  }
  EXPECT_EQ(scenario::SecondsText(1'234'500), "1.2345");
  EXPECT_EQ(scenario::SecondsText(0), "0.0000");
  EXPECT_EQ(scenario::SecondsText(3'600'000'000), "3600.0000");
}

// A time written back plainly, in the largest unit that takes it whole, and read back as the same time: the
// compact store of a scenario keeps the text of a time only where the file wrote it otherwise.
TEST(DurationTest, WrittenPlainlyAndReadBack) {
  const struct {
    int64_t micros;
    const char* text;
  } cases[] = {
      {7'200'000'000, "2h"},     {5'400'000'000, "90min"}, {60'000'000, "1min"}, {90'000'000, "90s"},
      {2'500'000, "2.5s"},       {1'000'001, "1.000001s"}, {1'000'000, "1s"},    {999'999, "999.999ms"},
      {300'000, "300ms"},        {100, "0.1ms"},           {1, "0.001ms"},       {0, "0ms"},
      {3'600'000'000'000'000, "1000000h"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scenario::DurationText(c.micros), c.text);
    int64_t micros = -1;
    std::string error;
    EXPECT_TRUE(scenario::ParseDuration(c.text, micros, error)) << error;
    EXPECT_EQ(micros, c.micros) << c.text;
  }
}

}  // namespace

// The calendar of the clock setting: the days of each month, leap years by the Gregorian rule, and the
// second every date and time stands for.
TEST(DurationTest, TheClockOnTheCalendar) {
  const struct {
    const char* clock;
    int64_t seconds;
    const char* error;  // empty: read
  } cases[] = {
      {"2026-01-05 08:00:00", 1767600000, ""},
      {"1970-01-01 00:00:00", 0, ""},
      {"1969-12-31 23:59:59", -1, ""},
      {"2024-02-29 12:00:00", 1709208000, ""},
      {"2000-02-29 00:00:00", 951782400, ""},
      {"9999-12-31 23:59:59", 253402300799, ""},
      {"1900-02-29 00:00:00", 0, "'1900-02-29 00:00:00' has no day 29 in its month"},
      {"2100-02-29 00:00:00", 0, "'2100-02-29 00:00:00' has no day 29 in its month"},
      {"2026-04-31 00:00:00", 0, "'2026-04-31 00:00:00' has no day 31 in its month"},
      {"2026-01-00 00:00:00", 0, "'2026-01-00 00:00:00' has no day 0 in its month"},
      {"2026-13-01 00:00:00", 0, "'2026-13-01 00:00:00' has no month 13"},
      {"2026-00-01 00:00:00", 0, "'2026-00-01 00:00:00' has no month 0"},
  };
  for (const auto& c : cases) {
    int64_t seconds = 0;
    std::string error;
    EXPECT_EQ(scenario::ParseClock(c.clock, seconds, error), std::string(c.error).empty()) << c.clock;
    EXPECT_EQ(error, c.error) << c.clock;
    EXPECT_EQ(seconds, c.seconds) << c.clock;
  }
}
