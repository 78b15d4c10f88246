/*
 * Turns calendar dates into day numbers and back, with day 0 on 1 January 1970, and works out
 * seconds, weekdays and ISO weeks by arithmetic on those numbers. CalendarTime splits seconds into
 * a day and a time of day, then takes the date from CivilFromDays and the week from IsoWeek.
 * VirtualClock::At goes that way only when a reading leaves the second it last worked out.
 */
#include "engine/clock.h"

namespace engine {
namespace {

// Days since 1 January 1970 of a Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years run from March here, so that a leap day comes last: January and February count to the
  // year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The Gregorian date of a day since 1 January 1970.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The corrections take out leap days; without the last one, day 146096 would give year 400
  // instead of 399.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Monday of ISO week 1 of an ISO year: the week that holds 4 January.
int64_t IsoYearStart(int year) {
  const int64_t jan4 = DaysFromCivil(year, 1, 4);
  const int64_t weekday = ((jan4 + 3) % 7 + 7) % 7;  // 0 Monday; 1 January 1970 was a Thursday
  return jan4 - weekday;
}

}  // namespace

void IsoWeek(int year, int month, int day, int& week, int& weekday) {
  const int64_t days = DaysFromCivil(year, month, day);
  weekday = static_cast<int>(((days + 3) % 7 + 7) % 7) + 1;
  // Late December can belong to the next year's week 1: 31 December 2025 does, as that week starts
  // on 29 December.
  int64_t start = IsoYearStart(year + 1);
  if (days < start) start = IsoYearStart(year);
  if (days < start) start = IsoYearStart(year - 1);
  week = static_cast<int>((days - start) / 7) + 1;
}

int64_t CalendarSeconds(int year, int month, int day, int hour, int minute, int second) {
  return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

LocalTime CalendarTime(int64_t seconds) {
  // Rounding down keeps in_day from 0 to 86399: second -1 is day -1 at 23:59:59.
  const int64_t days = FloorDiv(seconds, 86400);
  const int64_t in_day = seconds - days * 86400;
  LocalTime t{};
  CivilFromDays(days, t.year, t.month, t.day);
  t.weekday = static_cast<int>(((days + 4) % 7 + 7) % 7);  // 1 January 1970 was a Thursday
  t.hour = static_cast<int>(in_day / 3600);
  t.minute = static_cast<int>(in_day / 60 % 60);
  t.second = static_cast<int>(in_day % 60);
  IsoWeek(t.year, t.month, t.day, t.iso_week, t.iso_weekday);
  return t;
}

LocalTime VirtualClock::At(int64_t micros) {
  if (micros < shown_from_ || micros >= shown_to_) {
    const int64_t second = FloorDiv(micros, 1000000);
    shown_ = CalendarTime(start_ + second);
    shown_from_ = second * 1000000;
    shown_to_ = shown_from_ + 1000000;
  }
  return shown_;
}

}  // namespace engine
