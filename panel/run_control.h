#pragma once
// The simulation: the front panel and the keys that drive the controller.

namespace panel {

struct Session;

// Draws a fresh panel for the loaded list and runs the run menu (and the editor between runs) until "Q",
// then says " Simulation terminated..." and waits for a key.
void SIMULATION(Session& s);
// The run menu: single step, run and stop, and the extra keys. Returns on "Q" or "V" (either case), left
// in KEY.
void SIM_HAUPTMENUE(Session& s);
// The run menu's start: its lines, the list window and the pass marker cleared.
void DrawRunMenu(Session& s);
// One key of the run menu, in KEY: the extra keys, a step, a run, the debugger's keys. True for "Q" and
// "V" (either case), which leave the menu.
bool RunMenuKey(Session& s);
// The extra keys, by KEY as read: "1" to "9", ":" and ";" (and F1) flip the first eleven inputs, "A" and
// "B" (F7, F8) scroll the list window, "C" and "D" (F9, F10) change the speed.
void FTASTE(Session& s);

// One step of the list on the panel: the panel follows it, then the pause. When the list halts, the
// program ends here with status 0.
void StepOnPanel(Session& s);

}  // namespace panel
