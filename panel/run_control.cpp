#include "panel/run_control.h"

#include "console/console.h"
#include "console/text.h"
#include "engine/controller.h"
#include "panel/debugger.h"
#include "panel/editor.h"
#include "panel/frame.h"
#include "panel/indicators.h"
#include "panel/list_window.h"
#include "panel/pace.h"
#include "panel/session.h"
#include "panel/view.h"
#include "shell/helpers.h"
#include "syntax/store.h"

namespace panel {

using con::UpperCase;

namespace {

bool SomethingLeft(const Session& s) { return s.controller.memory.AKTAW <= s.store.ANZAW; }

// Steps until "S" or "s" is read; every other key read meanwhile is dropped. A list with nothing left to
// execute ends the run at once, leaving the keys typed after the start for the run menu. A breakpoint
// stops the run before the step that begins with its line, unless that step is the run's first; a watch
// stops it after the step after which it holds.
void Run(Session& s) {
  const bool watched = !s.debugger.watches.empty();
  for (bool first = true; SomethingLeft(s);) {
    if (s.console.KeyPressed()) {
      s.KEY = UpperCase(s.console.ReadKey());
      if (s.KEY == 'S') return;
      continue;
    }
    if (!first && BreakpointBefore(s)) return;
    if (watched) WatchesBefore(s);
    StepOnPanel(s);
    first = false;
    if (watched && WatchStops(s)) return;
  }
}

// Both the start and the stop line always show; the second line is the empty current-instruction field.
constexpr MenuLines kRunMenu = {
    "   V=Modify     ",
    "[   ]           ",
    "   E=Single Step",
    "   S=Start Prg. ",
    "   S=Stop  Prg. ",
    "   Q=Quit  Prg. ",
};

}  // namespace

void StepOnPanel(Session& s) {
  const engine::StepEnd end = StepForward(s);
  if (end == engine::StepEnd::kHalted) con::Exit(0);
  if (end != engine::StepEnd::kIdle) Pause(s);
}

void FTASTE(Session& s) {
  const uint8_t code = s.KEY;
  if (code >= 49 && code <= 59) {
    CHANGE_E(s, 0, static_cast<int16_t>(code - 49));
  } else if (code == 'A' || code == 'B') {
    if (!(code == 'A' ? s.window.Up() : s.window.Down(s.store.ANZAW))) return;
    DISPL_UPD(s);
    // In the past the window shows the indicators of the moment it stands at: only a live panel draws
    // them dark, as a change of the panel that the history keeps.
    if (AtHead(s))
      Changed(s, {0, HistoryEvent::Kind::kDark});
    else
      DrawIndicators(s);
  } else if (code == 'C') {
    SPEED_UPD(s, 1);
  } else if (code == 'D') {
    SPEED_UPD(s, -1);
  }
}

void DrawRunMenu(Session& s) {
  DrawMenu(s, kRunMenu);
  DISPL_UPD(s);
  s.controller.memory.M_[engine::M_PASS] = 0;
  Changed(s, {0, HistoryEvent::Kind::kMenu});
}

bool RunMenuKey(Session& s) {
  FTASTE(s);
  const uint8_t key = UpperCase(s.KEY);
  if (key == 'E') {
    ClearNotice(s);
    if (SomethingLeft(s)) StepOnPanel(s);
  } else if (key == 'S') {
    ClearNotice(s);
    Run(s);
  } else if (key == 'Q') {
    // The message that ends the simulation is written over row 25 as it stands: a notice of the
    // debugger would show through behind it.
    ClearNotice(s);
    return true;
  } else if (key == 'V') {
    // The editor changes the past: from here the history has a new future.
    NewFutureHere(s);
    return true;
  } else {
    DebuggerKey(s, key);
  }
  return false;
}

void SIM_HAUPTMENUE(Session& s) {
  DrawRunMenu(s);
  do {
    s.console.GotoXY(43, 18);
    shell::GETKEY(s);
  } while (!RunMenuKey(s));
}

void SIMULATION(Session& s) {
  SIM_INIT(s);
  do {
    SIM_HAUPTMENUE(s);
    if (UpperCase(s.KEY) == 'V') SIM_UNTERMENUE(s);
  } while (UpperCase(s.KEY) != 'Q');
  shell::MESSAGE(s, " Simulation terminated...");
}

}  // namespace panel
