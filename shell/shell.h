#pragma once
// What the simulator keeps below its panel for the whole run of the program: the console it works on, the
// last line typed and the last key read, the program store with the state of its load and the file being
// read, the speed and the printer channel. The interactive program's session (panel/session.h) is this and
// the panel's own; the menu and the loader work on this part alone.
#include <cstdint>

#include "console/console.h"
#include "console/text.h"
#include "shell/load_state.h"
#include "shell/printer_channel.h"
#include "syntax/store.h"

namespace shell {

struct Shell {
  explicit Shell(con::Console& console) : console(console) {}
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  con::Console& console;
  con::Line LINE;   // the line most recently read by READLINE
  uint8_t KEY = 0;  // the key most recently read by READLINE or GETKEY (13 after READLINE)
  syntax::AWL_STORE store;  // what the loads fill and the simulation runs
  LoadState load;           // STATUS: -1 at program start, 1 once a usable list is loaded
  ListFile file;            // the file being read, while a load reads it
  int16_t SPEED = 100;      // 1 to 100, 100 fastest; kept across simulations and loads
  PrinterChannel LST;
};

}  // namespace shell
