#pragma once
// The speed field and the list window of the panel.
#include <cstdint>

namespace panel {

// SPEED + step, wrapping below 1 to 100 and above 100 to 1, shown at column 42 of row 4.
void SPEED_UPD(int16_t step);
// Draws the program lines of the list window, each with both indicator columns dark.
void DISPL_UPD();

}  // namespace panel
