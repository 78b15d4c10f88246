#include "engine/controller.h"

namespace engine {

void Controller::ReadClock(int64_t micros, StepObserver* to) {
  // The date and the time of day from one reading, so that a pass that starts at midnight never pairs the
  // old day's time with the new day's date.
  const LocalTime t = outside_clock_ ? outside_clock_->Now() : virtual_clock_.At(micros);
  PlcMemory& m = memory;
  m.DH = static_cast<uint16_t>(t.hour);
  m.DM = static_cast<uint16_t>(t.minute);
  m.DS = static_cast<uint16_t>(t.second);
  if (m.DS != m.OLD_DS) {
    m.M_[M_SECOND] = !m.M_[M_SECOND];
    m.OLD_DS = m.DS;
    if (to) to->CellWritten('M', M_SECOND / 8, M_SECOND % 8, m.M_[M_SECOND] != 0, kNoLine);
  }
  m.YY = static_cast<uint16_t>(t.year);
  m.YM = static_cast<uint16_t>(t.month);
  m.YD = static_cast<uint16_t>(t.day);
  m.DN = static_cast<uint16_t>(t.weekday);
  m.YW = static_cast<uint16_t>(t.iso_week);
  m.DW = static_cast<uint16_t>(t.iso_weekday);
  if (to) to->ClockRead();
}

}  // namespace engine
