#pragma once
// What the interactive omrix remembers, as one value that main owns and hands down: the shell's part (the
// console, LINE and KEY, the store and its load, SPEED, the printer channel) and the panel's: the one
// controller of the program, the list of the simulation under way as it runs, the list window, the editor's
// last entry, the pace and the view that draws what the controller's steps report. A test makes a new one.
#include <cstdint>

#include "console/console.h"
#include "engine/clock.h"
#include "engine/compiled.h"
#include "engine/controller.h"
#include "panel/list_window.h"
#include "panel/step_view.h"
#include "shell/shell.h"

namespace panel {

// Pauses that follow each other closely run from one deadline to the next (pace.h).
struct Pacing {
  int64_t deadline = 0;  // where the last pause ended, on the console's clock
};

// Made once for the whole run of the program: each simulation starts the controller afresh on its list,
// and the accumulator, the printer byte sent last and the clock fields carry over from one simulation to
// the next. The controller runs `list` and the view reads the controller, so a session is never copied.
struct Session : shell::Shell {
  // The controller reads `clock` at the start of every pass: the system clock, or a fixed one in tests.
  Session(con::Console& console, engine::ClockSource& clock) : shell::Shell(console) { controller.UseClock(clock); }

  engine::Controller controller;
  engine::CompiledList list;  // the store's list as the controller runs it, compiled when a simulation starts
  ListWindow window;
  int16_t BST = 0;  // the segment last entered in the editor
  int16_t BIT = 0;  // the bit last entered
  Pacing pace;
  StepView view{*this};
};

}  // namespace panel
