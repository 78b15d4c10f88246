#pragma once
// The panel's one-cell indicators and its speed field.
#include <cstdint>

#include "shell/shell.h"

namespace panel {

// The indicator of a bit: "*" in yellow when on, a blank when off, at column + 8 * segment + bit of row, so
// a bit above 7 lands on a following segment's cell. A segment above the largest shown draws nothing and
// leaves the colours alone.
void LED(shell::Shell& s, bool state, int16_t largest_segment, int16_t segment, int16_t bit, int16_t column,
         int16_t row);

// SPEED + step, wrapping below 1 to 100 and above 100 to 1, shown at column 42 of row 4.
void SPEED_UPD(shell::Shell& s, int16_t step);

}  // namespace panel
