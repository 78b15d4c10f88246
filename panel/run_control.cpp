#include "panel/run_control.h"

#include "console/console.h"
#include "engine/memory.h"
#include "engine/places.h"
#include "engine/step.h"
#include "panel/editor.h"
#include "panel/frame.h"
#include "panel/indicators.h"
#include "shell/helpers.h"
#include "syntax/store.h"

namespace panel {

using shell::Typed;
using shell::WRITE_SCREEN;

namespace {

uint8_t Upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c; }

bool SomethingLeft() { return engine::Plc.AKTAW <= syntax::Store.ANZAW; }

// Steps until "S" or "s" is read; every other key read meanwhile is dropped. A list with nothing left to
// execute ends the run at once, leaving the keys typed after the start for the run menu.
void Run() {
  while (SomethingLeft()) {
    if (con::KeyPressed()) {
      Typed.KEY = Upper(con::ReadKey());
      if (Typed.KEY == 'S') return;
      continue;
    }
    engine::SIM_ANWEISUNG();
  }
}

}  // namespace

void FTASTE() {
  auto& window = engine::Window;
  const uint8_t code = Typed.KEY;
  if (code >= 49 && code <= 59) {
    CHANGE_E(0, static_cast<int16_t>(code - 49));
  } else if (code == 'A') {
    if (window.SCROLL && window.SCROLLSTART > 1) {
      --window.SCROLLSTART;
      --window.SCROLLENDE;
      DISPL_UPD();
    }
  } else if (code == 'B') {
    if (window.SCROLL && window.SCROLLENDE < syntax::Store.ANZAW) {
      ++window.SCROLLSTART;
      ++window.SCROLLENDE;
      DISPL_UPD();
    }
  } else if (code == 'C') {
    SPEED_UPD(1);
  } else if (code == 'D') {
    SPEED_UPD(-1);
  }
}

void SIM_HAUPTMENUE() {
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
  DISPL_UPD();
  engine::Plc.M_[engine::M_PASS] = 0;
  for (;;) {
    con::GotoXY(43, 18);
    shell::GETKEY();
    FTASTE();
    const uint8_t key = Upper(Typed.KEY);
    if (key == 'E') {
      if (SomethingLeft()) engine::SIM_ANWEISUNG();
    } else if (key == 'S') {
      Run();
    } else if (key == 'Q' || key == 'V') {
      return;
    }
  }
}

void SIMULATION() {
  SIM_INIT();
  do {
    SIM_HAUPTMENUE();
    if (Upper(Typed.KEY) == 'V') SIM_UNTERMENUE();
  } while (Upper(Typed.KEY) != 'Q');
  shell::MESSAGE(" Simulation terminated...");
}

}  // namespace panel
