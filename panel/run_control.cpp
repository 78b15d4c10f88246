#include "panel/run_control.h"

#include "console/console.h"
#include "console/text.h"
#include "engine/controller.h"
#include "panel/editor.h"
#include "panel/frame.h"
#include "panel/indicators.h"
#include "panel/list_window.h"
#include "panel/pace.h"
#include "panel/step_view.h"
#include "shell/helpers.h"
#include "syntax/store.h"

namespace panel {

using con::UpperCase;
using shell::Typed;

namespace {

bool SomethingLeft(const Panel& panel) { return panel.controller.memory.AKTAW <= panel.store.ANZAW; }

// Steps until "S" or "s" is read; every other key read meanwhile is dropped. A list with nothing left to
// execute ends the run at once, leaving the keys typed after the start for the run menu.
void Run(Panel& panel) {
  while (SomethingLeft(panel)) {
    if (con::KeyPressed()) {
      Typed.KEY = UpperCase(con::ReadKey());
      if (Typed.KEY == 'S') return;
      continue;
    }
    StepOnPanel(panel);
  }
}

}  // namespace

void StepOnPanel(Panel& panel) {
  const engine::StepEnd end = panel.controller.SIM_ANWEISUNG(&panel.view);
  if (end == engine::StepEnd::kHalted) con::Exit(0);
  if (end != engine::StepEnd::kIdle) Pause();
}

void FTASTE(Panel& panel) {
  const uint8_t code = Typed.KEY;
  if (code >= 49 && code <= 59) {
    CHANGE_E(panel.controller.memory, 0, static_cast<int16_t>(code - 49));
  } else if (code == 'A') {
    if (WindowUp()) DISPL_UPD(panel.store);
  } else if (code == 'B') {
    if (WindowDown(panel.store.ANZAW)) DISPL_UPD(panel.store);
  } else if (code == 'C') {
    SPEED_UPD(1);
  } else if (code == 'D') {
    SPEED_UPD(-1);
  }
}

void SIM_HAUPTMENUE(Panel& panel) {
  // Both the start and the stop line always show; the second line is the empty current-instruction field.
  static MenuLines kRunMenu = {
      "   V=Modify     ",
      "[   ]           ",
      "   E=Single Step",
      "   S=Start Prg. ",
      "   S=Stop  Prg. ",
      "   Q=Quit  Prg. ",
  };
  DrawMenu(kRunMenu);
  DISPL_UPD(panel.store);
  panel.controller.memory.M_[engine::M_PASS] = 0;
  for (;;) {
    con::GotoXY(43, 18);
    shell::GETKEY();
    FTASTE(panel);
    const uint8_t key = UpperCase(Typed.KEY);
    if (key == 'E') {
      if (SomethingLeft(panel)) StepOnPanel(panel);
    } else if (key == 'S') {
      Run(panel);
    } else if (key == 'Q' || key == 'V') {
      return;
    }
  }
}

void SIMULATION(Panel& panel, const syntax::AWL_STORE& store) {
  SIM_INIT(panel, store);
  do {
    SIM_HAUPTMENUE(panel);
    if (UpperCase(Typed.KEY) == 'V') SIM_UNTERMENUE(panel.controller.memory);
  } while (UpperCase(Typed.KEY) != 'Q');
  shell::MESSAGE(" Simulation terminated...");
}

}  // namespace panel
