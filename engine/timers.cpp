#include "engine/timers.h"

#include <ctime>

#include "console/console.h"
#include "engine/led.h"
#include "engine/memory.h"
#include "engine/places.h"
#include "shell/helpers.h"

namespace engine {


ClockSource CLOCK{SystemLocalTime};

void ResetClock() { CLOCK = ClockSource{SystemLocalTime}; }

namespace {

int16_t Clamp(int value) { return static_cast<int16_t>(value < 0 ? 0 : value > 999 ? 999 : value); }

// Days since 1 January 1970 of a Gregorian date.
long DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Monday of ISO week 1 of an ISO year: the week that holds 4 January.
long IsoYearStart(int year) {
  long jan4 = DaysFromCivil(year, 1, 4);
  long weekday = ((jan4 + 3) % 7 + 7) % 7;  // 0 Monday; 1 January 1970 was a Thursday
  return jan4 - weekday;
}

}  // namespace

void IsoWeek(int year, int month, int day, int& week, int& weekday) {
  long days = DaysFromCivil(year, month, day);
  weekday = static_cast<int>(((days + 3) % 7 + 7) % 7) + 1;
  long start = IsoYearStart(year + 1);
  if (days < start) start = IsoYearStart(year);
  if (days < start) start = IsoYearStart(year - 1);
  week = static_cast<int>((days - start) / 7) + 1;
}

LocalTime SystemLocalTime() {
  // The clock is read at the start of every pass, thousands of times a second, and the local time changes
  // only with the second: the conversion, which costs more than a whole step, is done once a second.
  static std::time_t last = -1;
  static LocalTime shown{};
  std::time_t now = std::time(nullptr);
  if (now == last) return shown;
  std::tm tm{};
  localtime_r(&now, &tm);
  LocalTime t{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0, 0};
  IsoWeek(t.year, t.month, t.day, t.iso_week, t.iso_weekday);
  last = now;
  shown = t;
  return t;
}

void TI_UPD(int16_t number, int16_t amount, bool add) {
  if (number < 0 || number >= kTimers) return;
  TIME_VALUE& timer = Plc.T_[number];
  timer.VALUE = Clamp(add ? timer.VALUE + amount : amount);
  if (number >= kRowsShown) return;
  WRITE_FIELD(TI, TZ + number, FIELD_NUMBER(timer.VALUE, 5));
  if (!add) {
    con::Str<12> target = FIELD_NUMBER(timer.VALUE, 3).view();
    target.append(".");
    target.append(FIELD_NUMBER(timer.BASE, 1));
    // A base of -1 makes the text one wider than the field and covers its closing bracket. A text that
    // fits puts the bracket back, or "  5.2" after "  7.-1" would read "  5.21".
    if (target.size() <= 5) target.append("]");
    WRITE_FIELD(TS, TZ + number, target);
  }
}

void ZI_UPD(int16_t number, int16_t amount, bool add) {
  if (number < 0 || number >= kCounters) return;
  int16_t& count = Plc.Z_[number];
  count = Clamp(add ? count + amount : amount);
  if (number >= kRowsShown) return;
  const con::Str<16> shown = FIELD_NUMBER(count, 5);
  WRITE_FIELD(ZI, ZZ + number, shown);
  if (!add) WRITE_FIELD(ZS, ZZ + number, shown);
}

void AKKU_UPD(int16_t value, int16_t base) {
  Plc.AKKU.BASE = base;
  Plc.AKKU.VALUE = value;
  // The value, then from column 45 the base or the blanks: one write when the value takes its 3 columns.
  con::Str<16> shown = FIELD_NUMBER(value, 3);
  const bool fits = shown.size() == 3;
  if (!fits) {
    WRITE_FIELD(42, 21, shown);
    shown.clear();
  }
  if (base >= 0) {
    shown.push_back('.');
    shown.append(FIELD_NUMBER(base, 1));
  } else {
    shown.append("  ");
  }
  WRITE_FIELD(fits ? 42 : 45, 21, shown);
}

void TIME_UPD() {
  const LocalTime t = CLOCK.now();
  Plc.DH = static_cast<uint16_t>(t.hour);
  Plc.DM = static_cast<uint16_t>(t.minute);
  Plc.DS = static_cast<uint16_t>(t.second);
  if (Plc.DS != Plc.OLD_DS) {
    Plc.M_[M_SECOND] = !Plc.M_[M_SECOND];
    Plc.OLD_DS = Plc.DS;
  }
  Plc.YY = static_cast<uint16_t>(t.year);
  Plc.YM = static_cast<uint16_t>(t.month);
  Plc.YD = static_cast<uint16_t>(t.day);
  Plc.DN = static_cast<uint16_t>(t.weekday);
  Plc.YW = static_cast<uint16_t>(t.iso_week);
  Plc.DW = static_cast<uint16_t>(t.iso_weekday);
  WRITE_FIELD(49, 4, FIELD_NUMBER(Plc.YY, 4));
  WRITE_FIELD(54, 4, FIELD_NUMBER(Plc.YM, 2));
  WRITE_FIELD(57, 4, FIELD_NUMBER(Plc.YD, 2));
  WRITE_FIELD(23, 4, FIELD_NUMBER(Plc.DN, 1));
  WRITE_FIELD(25, 4, FIELD_NUMBER(Plc.DH, 2));
  WRITE_FIELD(28, 4, FIELD_NUMBER(Plc.DM, 2));
  WRITE_FIELD(31, 4, FIELD_NUMBER(Plc.DS, 2));
}

}  // namespace engine
