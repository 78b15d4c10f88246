/*
 * Converts between calendar dates and second counts by chrono's day arithmetic. A virtual clock
 * reading goes through CalendarTime, which splits the count into date and time and gets the week
 * from IsoWeek. The result is kept until a reading falls outside its second.
 */
#include "engine/clock.h"

#include <chrono>

namespace engine {
namespace {

namespace cr = std::chrono;

cr::sys_days DayOf(int year, int month, int day) {
  return cr::year{year} / static_cast<unsigned>(month) / static_cast<unsigned>(day);
}

}  // namespace

void IsoWeek(int year, int month, int day, int& week, int& weekday) {
  const cr::sys_days date = DayOf(year, month, day);
  weekday = static_cast<int>(cr::weekday{date}.iso_encoding());
  // An ISO week belongs to the year its Thursday is in, and week 1 is the one with the year's first
  // Thursday.
  const cr::sys_days thursday = date + cr::days{4 - weekday};
  // The year is the Thursday's, not the date's: Friday 1 January 2027 has its Thursday on 31
  // December 2026, 364 days after that new year, so it lies in week 53.
  const cr::sys_days new_year = cr::year_month_day{thursday}.year() / cr::January / 1;
  week = static_cast<int>((thursday - new_year).count() / 7) + 1;
}

int64_t CalendarSeconds(int year, int month, int day, int hour, int minute, int second) {
  const cr::sys_seconds at = DayOf(year, month, day) + cr::hours{hour} + cr::minutes{minute} + cr::seconds{second};
  return at.time_since_epoch().count();
}

LocalTime CalendarTime(int64_t seconds) {
  const cr::sys_seconds at{cr::seconds{seconds}};
  // Floor, not truncation, keeps the time of day from going negative before 1970: -1 gives
  // 23:59:59 on 31 December 1969.
  const cr::sys_days day = cr::floor<cr::days>(at);
  const cr::year_month_day date{day};
  const cr::hh_mm_ss time{at - day};
  LocalTime t{};
  t.year = static_cast<int>(date.year());
  t.month = static_cast<int>(static_cast<unsigned>(date.month()));
  t.day = static_cast<int>(static_cast<unsigned>(date.day()));
  t.weekday = static_cast<int>(cr::weekday{day}.c_encoding());
  t.hour = static_cast<int>(time.hours().count());
  t.minute = static_cast<int>(time.minutes().count());
  t.second = static_cast<int>(time.seconds().count());
  IsoWeek(t.year, t.month, t.day, t.iso_week, t.iso_weekday);
  return t;
}

LocalTime VirtualClock::At(int64_t micros) {
  // Going backwards also leaves the window; 2500000 sets it to 2000000 up to, not including,
  // 3000000.
  if (micros < shown_from_ || micros >= shown_to_) {
    const cr::seconds second = cr::floor<cr::seconds>(cr::microseconds{micros});
    shown_ = CalendarTime(start_ + second.count());
    shown_from_ = cr::microseconds{second}.count();
    shown_to_ = shown_from_ + 1000000;
  }
  return shown_;
}

}  // namespace engine
