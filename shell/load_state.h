#pragma once
// The state of a load, which the loader owns: the outcome so far and what the rules between lines carry
// from one line to the next. The menu reads STATUS to know whether a usable list is loaded.
#include <cstdint>

#include "console/text.h"
#include "syntax/awl.h"

namespace shell {

struct LoadState {
  int16_t STATUS = -1;     // -1 at program start; 1 once a usable list is loaded; negative: error number
  bool KORREKTUR = false;  // a line was replaced during this load
  con::Line FILENAME;      // the name typed for the last load
  syntax::AWTYP AW;        // the line being checked
  syntax::AWTYP LASTAW;    // the last line accepted with STATUS 0
  int16_t KLAMMERN = 0;    // open brackets among the accepted lines
  bool SENDE = false;      // the line's operation writes a result (operations 1 to 10)
};
extern LoadState Loading;

// Program start: nothing loaded.
void ResetLoadState();

}  // namespace shell
