/*
 * Answers from the last conversion while time() still returns the same second; otherwise converts
 * to local time, adds the ISO week and keeps both.
 */
#include "panel/system_clock.h"

#include <ctime>

namespace panel {

engine::LocalTime SystemClock::Now() {
  const std::time_t now = std::time(nullptr);
  if (now == shown_second_) return shown_;
  std::tm tm{};
  localtime_r(&now, &tm);
  engine::LocalTime t{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0, 0};
  engine::IsoWeek(t.year, t.month, t.day, t.iso_week, t.iso_weekday);
  shown_second_ = now;
  shown_ = t;
  return t;
}

}  // namespace panel
