#include "cli/options.h"

#include "cli/operand.h"
#include "engine/clock.h"

namespace cli {

bool Arguments::Value(std::string_view arg, std::string_view name, std::string& value) {
  if (arg == name) {
    if (Done()) throw UsageError{std::string(name) + " needs a value"};
    value = Next();
    return true;
  }
  if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
    value = arg.substr(name.size() + 1);
    return true;
  }
  return false;
}

int64_t NumberOption(std::string_view name, std::string_view value, int64_t min, int64_t max) {
  int64_t number = 0;
  std::string why;
  if (!ParseCount(value, max, number, why)) throw UsageError{std::string(name) + ": " + why};
  if (number < min)
    throw UsageError{std::string(name) + ": " + std::string(value) + " is too small (at least " + std::to_string(min) + ")"};
  return number;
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
    int n = 0;
    for (size_t i = at; i < at + length; ++i) {
      digits = digits && value[i] >= '0' && value[i] <= '9';
      n = n * 10 + (value[i] - '0');
    }
    return n;
  };
  const int year = field(0, 4), month = field(5, 2), day = field(8, 2);
  const int hour = field(11, 2), minute = field(14, 2), second = field(17, 2);
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int days[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (!digits)
    error = not_a_clock;
  else if (year < 1000)
    error = shown + "has a year before 1000";
  else if (month < 1 || month > 12)
    error = shown + "has no month " + std::to_string(month);
  else if (day < 1 || day > days[month - 1])
    error = shown + "has no day " + std::to_string(day) + " in its month";
  else if (hour > 23 || minute > 59 || second > 59)
    error = shown + "has no such time of day";
  else
    seconds = engine::CalendarSeconds(year, month, day, hour, minute, second);
  return error.empty();
}

int64_t ClockOption(std::string_view value) {
  int64_t seconds = 0;
  std::string error;
  if (!ParseClock(value, seconds, error)) throw UsageError{"--clock: " + error};
  return seconds;
}

}  // namespace cli
