#pragma once
// The clock the controller reads at the start of every pass. The controller asks a clock source for the
// local date and time; the panel hands it the system's clock, headless runs a virtual one that moves with
// the steps, so that a run gives the same result on every machine.
#include <cstdint>

namespace engine {

struct LocalTime {
  int year, month, day;  // month 1 to 12, day 1 to 31
  int weekday;           // 0 Sunday to 6 Saturday
  int hour, minute, second;
  int iso_week;          // 1 to 53
  int iso_weekday;       // 1 Monday to 7 Sunday
};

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

// Time that passes only when told: it starts at a second of the calendar and moves on in microseconds.
class VirtualClock : public ClockSource {
 public:
  explicit VirtualClock(int64_t start_seconds = kDefaultStartSeconds) : start_(start_seconds) {}
  void Advance(int64_t micros) { micros_ += micros; }
  int64_t micros() const { return micros_; }
  LocalTime Now() override;

 private:
  int64_t start_;
  int64_t micros_ = 0;
  // The calendar is worked out once a second, not at every pass.
  int64_t shown_second_ = -1;
  LocalTime shown_{};
};

// The clock TIME_UPD reads from now on. The caller keeps it alive while it is in use.
void UseClock(ClockSource& clock);
// Back to a virtual clock standing still at its start, as at program start.
void ResetClock();
ClockSource& CurrentClock();

}  // namespace engine
