#include "scenario/duration.h"

#include <chrono>
#include <cstdio>
#include <numeric>

#include "base/number.h"
#include "base/shown_text.h"
#include "engine/clock.h"
#include "scenario/operand.h"
#include "scenario/scenario.h"

namespace scenario {

using base::Shortened;

namespace {

// The units by their names, each in microseconds. Lower case only, as every word of a scenario is.
constexpr struct {
  std::string_view name;
  int64_t micros;
} kUnits[] = {
    {"ms", 1'000},
    {"s", 1'000'000},
    {"min", 60'000'000},
    {"h", 3'600'000'000},
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsDuration(std::string_view word) {
  for (char c : word)
    if (!IsDigit(c)) return true;
  return false;
}

bool IsTimeUnit(std::string_view word) {
  for (const auto& u : kUnits)
    if (u.name == word) return true;
  return false;
}

bool ParseDuration(std::string_view word, int64_t& micros, std::string& error) {
  // The messages are made only for a mistake: a scenario may give millions of times, every one good.
  const auto shown = [&] { return "'" + Shortened(word) + "'"; };
  size_t at = 0;
  while (at < word.size() && IsDigit(word[at])) ++at;
  const size_t whole_end = at;
  size_t fraction_end = at;
  if (at < word.size() && word[at] == '.') {
    fraction_end = at + 1;
    while (fraction_end < word.size() && IsDigit(word[fraction_end])) ++fraction_end;
  }
  const std::string_view number = word.substr(0, fraction_end), unit = word.substr(fraction_end);
  if (whole_end == 0 || fraction_end == whole_end + 1) {
    error = shown() + " is not a time: a number and a unit, such as 2.5s, 300ms, 1min or 2h";
    return false;
  }
  if (unit.empty()) {
    const std::string n(number);
    error = shown() + " has no unit: " + n + "ms, " + n + "s, " + n + "min or " + n + "h";
    return false;
  }
  int64_t unit_micros = 0;
  for (const auto& u : kUnits)
    if (u.name == unit) unit_micros = u.micros;
  if (unit_micros == 0) {
    error = shown() + " has an unknown unit '" + Shortened(unit) + "' (one of ms, s, min, h)";
    return false;
  }
  // The whole part and the fraction apart, in integers: exact, with no floating point on the way. Zeros
  // that change nothing are dropped first; past 16 whole digits a time is too long in any unit, and past
  // 10 digits of fraction it is finer than a microsecond in any (an hour is 2^10 x 3^2 x 5^8 of them).
  std::string_view whole = number.substr(0, whole_end);
  std::string_view fraction = fraction_end > whole_end ? number.substr(whole_end + 1) : std::string_view();
  while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  const auto too_long = [&] { return shown() + " is too long (at most 1000000h)"; };
  const auto too_fine = [&] { return shown() + " is finer than a microsecond"; };
  if (whole.size() > 16) {
    error = too_long();
    return false;
  }
  if (fraction.size() > 10) {
    error = too_fine();
    return false;
  }
  // Digits alone, and few enough for 64 bits; none are 0.
  const auto value_of = [](std::string_view digits) {
    uint64_t value = 0;
    base::ReadDecimal(digits, UINT64_MAX, value);
    return static_cast<int64_t>(value);
  };
  const int64_t whole_value = value_of(whole), fraction_value = value_of(fraction);
  int64_t scale = 1;
  for (size_t i = 0; i < fraction.size(); ++i) scale *= 10;
  // fraction_value / scale of a unit is a whole number of microseconds when, with their common factor
  // taken out of the unit and the power of ten, what is left of the power divides the fraction.
  const int64_t common = std::gcd(unit_micros, scale);
  if (fraction_value % (scale / common) != 0) {
    error = too_fine();
    return false;
  }
  const int64_t fraction_micros = fraction_value / (scale / common) * (unit_micros / common);
  if (whole_value > (kMostMicros - fraction_micros) / unit_micros) {
    error = too_long();
    return false;
  }
  micros = whole_value * unit_micros + fraction_micros;
  return true;
}

bool ParseCountOrDuration(std::string_view word, int64_t& count, int64_t& micros, std::string& error) {
  count = 0;
  micros = 0;
  if (!IsDuration(word)) {
    if (!ParseCount(word, kMaxCount, count, error)) return false;
    if (count >= 1) return true;
    error = Shortened(word) + " is too small (at least 1)";
    return false;
  }
  if (word.empty() || (!IsDigit(word[0]) && word[0] != '.')) {
    error = "'" + Shortened(word) + "' is not a number or a time, such as 3 or 2.5s";
    return false;
  }
  if (!ParseDuration(word, micros, error)) return false;
  if (micros > 0) return true;
  error = Shortened(word) + " is too short (more than 0)";
  return false;
}

std::string DurationText(int64_t micros) {
  const auto& [ms, s, min, h] = kUnits;
  for (const auto& u : {h, min})
    if (micros >= u.micros && micros % u.micros == 0) return std::to_string(micros / u.micros) + std::string(u.name);
  // Seconds or milliseconds, with as many decimals as the microseconds need.
  const auto& u = micros >= s.micros ? s : ms;
  std::string text = std::to_string(micros / u.micros);
  if (const int64_t rest = micros % u.micros; rest > 0) {
    std::string fraction = std::to_string(rest + u.micros).substr(1);  // its leading zeros kept
    while (fraction.back() == '0') fraction.pop_back();
    text += "." + fraction;
  }
  return text + std::string(u.name);
}

std::string SecondsText(int64_t micros) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%04lld", static_cast<long long>(micros / 1'000'000),
                static_cast<long long>(micros % 1'000'000 / 100));
  return text;
}

bool ParseClock(std::string_view value, int64_t& seconds, std::string& error) {
  error.clear();
  const std::string shown = "'" + std::string(value) + "' ";
  const std::string not_a_clock = shown + "is not a date and time of the form \"YYYY-MM-DD HH:MM:SS\"";
  // Where the digits of each field stand in "YYYY-MM-DD HH:MM:SS", and what separates them.
  if (value.size() != 19 || value[4] != '-' || value[7] != '-' || value[10] != ' ' || value[13] != ':' ||
      value[16] != ':') {
    error = not_a_clock;
    return false;
  }
  bool digits = true;
  auto field = [&](size_t at, size_t length) {
    uint64_t n = 0;
    digits = digits && base::ReadDecimal(value.substr(at, length), UINT64_MAX, n) == base::Decimal::kNumber;
    return static_cast<int>(n);
  };
  const int year = field(0, 4), month = field(5, 2), day = field(8, 2);
  const int hour = field(11, 2), minute = field(14, 2), second = field(17, 2);
  namespace cr = std::chrono;
  const cr::year_month_day date{cr::year{year}, cr::month{static_cast<unsigned>(month)},
                                cr::day{static_cast<unsigned>(day)}};
  if (!digits)
    error = not_a_clock;
  else if (year < 1000)
    error = shown + "has a year before 1000";
  else if (!date.month().ok())
    error = shown + "has no month " + std::to_string(month);
  else if (!date.ok())
    error = shown + "has no day " + std::to_string(day) + " in its month";
  else if (hour > 23 || minute > 59 || second > 59)
    error = shown + "has no such time of day";
  else
    seconds = engine::CalendarSeconds(year, month, day, hour, minute, second);
  return error.empty();
}

}  // namespace scenario
