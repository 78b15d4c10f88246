#pragma once
// Timers, counters, the accumulator and the clock fields: each routine changes its value and reports the
// change to `to` (nobody when null), which may show it.
#include <cstdint>

#include "engine/observer.h"

namespace engine {

// Timer `number`: VALUE := VALUE + amount (add) or := amount (set), clamped to 0..999. Numbers outside the
// table change nothing. `line` is the list line the change comes from.
void TI_UPD(int16_t number, int16_t amount, bool add, StepObserver* to = nullptr, int16_t line = 0);
// The same for counter `number`.
void ZI_UPD(int16_t number, int16_t amount, bool add, StepObserver* to = nullptr, int16_t line = 0);
// Loads the accumulator: the value and the base (-1 for none).
void AKKU_UPD(int16_t value, int16_t base, StepObserver* to = nullptr);
// Reads the clock into the clock fields, and inverts the second marker when the second has changed.
void TIME_UPD(StepObserver* to = nullptr, int16_t line = 1);

}  // namespace engine
