#include "engine/timers.h"

#include "engine/clock.h"
#include "engine/memory.h"

namespace engine {
namespace {

int16_t Clamp(int value) { return static_cast<int16_t>(value < 0 ? 0 : value > 999 ? 999 : value); }

}  // namespace

void TI_UPD(int16_t number, int16_t amount, bool add, StepObserver* to, int16_t line) {
  if (number < 0 || number >= kTimers) return;
  TIME_VALUE& timer = Plc.T_[number];
  timer.VALUE = Clamp(add ? timer.VALUE + amount : amount);
  if (to) to->TimerChanged(number, !add, line);
}

void ZI_UPD(int16_t number, int16_t amount, bool add, StepObserver* to, int16_t line) {
  if (number < 0 || number >= kCounters) return;
  int16_t& count = Plc.Z_[number];
  count = Clamp(add ? count + amount : amount);
  if (to) to->CounterChanged(number, !add, line);
}

void AKKU_UPD(int16_t value, int16_t base, StepObserver* to) {
  Plc.AKKU.BASE = base;
  Plc.AKKU.VALUE = value;
  if (to) to->AccumulatorChanged();
}

void TIME_UPD(StepObserver* to, int16_t line) {
  const LocalTime t = CurrentClock().Now();
  Plc.DH = static_cast<uint16_t>(t.hour);
  Plc.DM = static_cast<uint16_t>(t.minute);
  Plc.DS = static_cast<uint16_t>(t.second);
  if (Plc.DS != Plc.OLD_DS) {
    Plc.M_[M_SECOND] = !Plc.M_[M_SECOND];
    Plc.OLD_DS = Plc.DS;
    if (to) to->CellWritten('M', M_SECOND / 8, M_SECOND % 8, Plc.M_[M_SECOND] != 0, line);
  }
  Plc.YY = static_cast<uint16_t>(t.year);
  Plc.YM = static_cast<uint16_t>(t.month);
  Plc.YD = static_cast<uint16_t>(t.day);
  Plc.DN = static_cast<uint16_t>(t.weekday);
  Plc.YW = static_cast<uint16_t>(t.iso_week);
  Plc.DW = static_cast<uint16_t>(t.iso_weekday);
  if (to) to->ClockRead();
}

}  // namespace engine
