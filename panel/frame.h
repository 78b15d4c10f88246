#pragma once
// The front panel's fixed frame, drawn at the start of every simulation.

namespace panel {

// Resets the controller's memory, puts the list window at the top and draws the frame. Draws no LED, no
// list line, no menu and no value field: the fields appear as their values change.
void SIM_INIT();

// The 14 columns of row 2 between the rulers.
inline constexpr const char* CREDIT = " PLC simulator";

}  // namespace panel
