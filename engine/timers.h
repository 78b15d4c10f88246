#pragma once
// Timers, counters, the accumulator and the clock: each routine changes its value and draws its field on
// the panel in the same call.
#include <cstdint>

namespace engine {

// Timer `number`: VALUE := VALUE + amount (add) or := amount (set), clamped to 0..999; the actual-value
// field shows it, and a set also shows it with the time base in the target field. Timers above 15 have no
// row; numbers outside the table change nothing.
void TI_UPD(int16_t number, int16_t amount, bool add);
// The same for counter `number`; a set shows the count in the target field too.
void ZI_UPD(int16_t number, int16_t amount, bool add);
// Loads the accumulator and shows it on row 21: the value, then "." and the base, or blanks for none.
void AKKU_UPD(int16_t value, int16_t base);
// Reads the local date and time into the clock fields, inverts the second marker when the second has
// changed, and shows the clock on row 4.
void TIME_UPD();

// The local date and time as the controller sees them.
struct LocalTime {
  int year, month, day;  // 1 to 12, 1 to 31
  int weekday;           // 0 Sunday to 6 Saturday
  int hour, minute, second;
  int iso_week;          // 1 to 53
  int iso_weekday;       // 1 Monday to 7 Sunday
};
// The clock TIME_UPD reads. Tests put a fixed one in; ResetClock puts the system's local time back.
struct ClockSource {
  LocalTime (*now)();
};
extern ClockSource CLOCK;
LocalTime SystemLocalTime();
void ResetClock();
// The ISO week and weekday of a date (Gregorian calendar).
void IsoWeek(int year, int month, int day, int& week, int& weekday);

}  // namespace engine
