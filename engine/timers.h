#pragma once
// Timers, counters, the accumulator and the clock fields: each routine changes its value and reports the
// change to `to` (nobody when null), which may show it. The first three are a few instructions each and
// run within most steps, so they are defined here, where the step sees them.
#include <cstdint>

#include "engine/memory.h"
#include "engine/observer.h"

namespace engine {

inline int16_t ClampCount(int value) { return static_cast<int16_t>(value < 0 ? 0 : value > 999 ? 999 : value); }

// Timer `number`: VALUE := VALUE + amount (add) or := amount (set), clamped to 0..999. Numbers outside the
// table change nothing. `line` is the list line the change comes from.
inline void TI_UPD(int16_t number, int16_t amount, bool add, StepObserver* to = nullptr, int16_t line = 0) {
  if (number < 0 || number >= kTimers) return;
  TIME_VALUE& timer = Plc.T_[number];
  timer.VALUE = ClampCount(add ? timer.VALUE + amount : amount);
  if (to) to->TimerChanged(number, !add, line);
}

// The same for counter `number`.
inline void ZI_UPD(int16_t number, int16_t amount, bool add, StepObserver* to = nullptr, int16_t line = 0) {
  if (number < 0 || number >= kCounters) return;
  int16_t& count = Plc.Z_[number];
  count = ClampCount(add ? count + amount : amount);
  if (to) to->CounterChanged(number, !add, line);
}

// Loads the accumulator: the value and the base (-1 for none).
inline void AKKU_UPD(int16_t value, int16_t base, StepObserver* to = nullptr) {
  Plc.AKKU.BASE = base;
  Plc.AKKU.VALUE = value;
  if (to) to->AccumulatorChanged();
}

// Reads the clock into the clock fields, and inverts the second marker when the second has changed.
void TIME_UPD(StepObserver* to = nullptr, int16_t line = 1);

}  // namespace engine
