#pragma once
// What the interactive omrix remembers, as one value that main owns and hands down: the shell's part (the
// console, LINE and KEY, the store and its load, SPEED, the printer channel) and the panel's: the one
// controller of the program, the list of the simulation under way as it runs, the list window, the editor's
// last entry, the pace, the view that draws what the controller's steps report and what the panel shows of
// it, and the debugger with the run's history. A test makes a new one.
#include <bitset>
#include <cstdint>
#include <vector>

#include "console/console.h"
#include "engine/clock.h"
#include "engine/compiled.h"
#include "engine/controller.h"
#include "panel/history.h"
#include "panel/list_window.h"
#include "panel/step_view.h"
#include "panel/view.h"
#include "panel/watch.h"
#include "shell/shell.h"
#include "syntax/store.h"

namespace panel {

// Pauses that follow each other closely run from one deadline to the next (pace.h).
struct Pacing {
  int64_t deadline = 0;  // where the last pause ended, on the console's clock
};

// What the debugger keeps for the simulation under way (debugger.h).
struct Debugger {
  int64_t at = 0;  // the moment of the history the panel shows; history.head() unless the user went back
  PassPlace place;  // where that moment stands in the passes
  std::bitset<syntax::kAwlSize + 2> breakpoints;  // by line
  std::vector<Watch> watches;                     // watch 1 first
  bool shown = false;   // the position fields are on the panel: a debugger key has been pressed
  bool notice = false;  // row 25 holds a notice of the debugger
};

// Made once for the whole run of the program: each simulation starts the controller afresh on its list,
// and the accumulator, the printer byte sent last and the clock fields carry over from one simulation to
// the next. The controller runs `list` and the view reads the controller, so a session is never copied.
struct Session : shell::Shell {
  // The controller reads `clock` at the start of every pass, through the history: the system clock, or a
  // fixed one in tests. The history keeps at most `history_bytes`, a copy every `history_every` steps.
  Session(con::Console& console, engine::ClockSource& clock, int64_t history_bytes = kDefaultHistoryBytes,
          int64_t history_every = kSnapshotSteps)
      : shell::Shell(console), history(clock, history_bytes, history_every) {
    controller.UseClock(history.clock());
  }

  engine::Controller controller;
  engine::CompiledList list;  // the store's list as the controller runs it, compiled when a simulation starts
  ListWindow window;
  int16_t BST = 0;  // the segment last entered in the editor
  int16_t BIT = 0;  // the bit last entered
  Pacing pace;
  PanelView shown;  // what the panel's fields show of the controller
  StepView view{*this};
  History history;
  Debugger debugger;
};

}  // namespace panel
