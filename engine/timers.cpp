#include "engine/timers.h"

#include "engine/clock.h"
#include "engine/memory.h"

namespace engine {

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
