#pragma once
// The state of a load, which the loader owns: the outcome so far and what the rules between lines carry
// from one line to the next. The menu reads STATUS to know whether a usable list is loaded.
#include <cstdint>

#include "console/text.h"
#include "syntax/awl.h"
#include "syntax/check.h"

namespace shell {

struct LoadState {
  int16_t STATUS = -1;     // -1 at program start; 1 once a usable list is loaded; negative: error number
  bool KORREKTUR = false;  // a line was replaced during this load
  con::Line FILENAME;      // the name typed for the last load
  syntax::AWTYP AW;        // the line being checked
  syntax::CheckState check;  // what the rules carry from line to line: open brackets, the last line accepted
};
extern LoadState Loading;

// Program start: nothing loaded.
void ResetLoadState();

}  // namespace shell
