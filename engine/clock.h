#pragma once
// The clock the controller reads at the start of every pass: the local date and time. A controller keeps
// a virtual clock of its own that moves with its steps, so that a headless run gives the same result on
// every machine; the panel hands it the system's clock, a clock source outside it.
#include <cstdint>

namespace engine {

struct LocalTime {
  int year, month, day;  // month 1 to 12, day 1 to 31
  int weekday;           // 0 Sunday to 6 Saturday
  int hour, minute, second;
  int iso_week;          // 1 to 53
  int iso_weekday;       // 1 Monday to 7 Sunday
};

// A clock outside the controller, asked for the time whenever a pass starts.
class ClockSource {
 public:
  virtual ~ClockSource() = default;
  virtual LocalTime Now() = 0;
};

// Seconds since 1 January 1970, 00:00:00, of a date and time on the calendar, without time zones: the
// virtual clock counts in these, and every day has 86400 of them.
int64_t CalendarSeconds(int year, int month, int day, int hour, int minute, int second);
// The date and time of such a second, with the day of the week and the ISO week.
LocalTime CalendarTime(int64_t seconds);
// The ISO week and weekday of a date (Gregorian calendar).
void IsoWeek(int year, int month, int day, int& week, int& weekday);

// Monday 5 January 2026, 08:00:00: where a virtual clock starts unless told otherwise.
inline constexpr int64_t kDefaultStartSeconds = 1767600000;

// Time that passes only when told: the calendar from a second of it on, read at a number of microseconds
// after that second. A plain value.
class VirtualClock {
 public:
  explicit VirtualClock(int64_t start_seconds = kDefaultStartSeconds) : start_(start_seconds) {}
  int64_t start_seconds() const { return start_; }
  LocalTime At(int64_t micros);

 private:
  int64_t start_;
  // The calendar is worked out once a second, not at every pass, and a reading within the same second
  // costs two comparisons, not a division. What these hold follows from the rest, so they take no part
  // when clocks are compared.
  int64_t shown_from_ = 1;  // the second shown, [shown_from_, shown_from_ + 1 s) in microseconds; none yet
  int64_t shown_to_ = 0;
  LocalTime shown_{};
};

}  // namespace engine
