#pragma once
// What the front panel runs and shows: the one controller of the interactive program, the list of the
// simulation under way, and the view that draws what the controller's steps report.
#include "engine/clock.h"
#include "engine/compiled.h"
#include "engine/controller.h"
#include "panel/step_view.h"
#include "syntax/store.h"

namespace panel {

// Made once for the whole run of the program: each simulation starts the controller afresh on its list,
// and the accumulator, the printer byte sent last and the clock fields carry over from one simulation to
// the next. The controller runs `list` and the view reads the controller, so a panel is never copied.
struct Panel {
  // The controller reads `clock` at the start of every pass: the system clock, or a fixed one in tests.
  explicit Panel(engine::ClockSource& clock) { controller.UseClock(clock); }
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  engine::Controller controller;
  syntax::AWL_STORE store;    // the list of the simulation, as loaded: the list window shows it
  engine::CompiledList list;  // and as the controller runs it
  StepView view{*this};
};

}  // namespace panel
