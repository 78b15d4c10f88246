#pragma once
// The front panel's fixed frame, drawn at the start of every simulation.
#include "shell/shell.h"

namespace panel {

struct Session;

// The start of a simulation of the loaded list on the panel: the list compiled, the controller started
// afresh on it, the list window at the top and the frame drawn. Draws no LED, no list line, no menu and no
// value field: the fields appear as their values change.
void SIM_INIT(Session& s);
// SIM_INIT without the drawing: the controller started, the window at the top, the history begun.
void StartOnPanel(Session& s);

// A menu in the middle box: six lines of 16 characters on rows 8, 10, ... 18 from column 43, the run menu
// and the editor's submenu each drawing theirs over the other.
using MenuLines = const char* const[6];
void DrawMenu(shell::Shell& s, MenuLines& lines);

// The 14 columns of row 2 between the rulers.
inline constexpr const char* kCredit = " PLC simulator";

}  // namespace panel
