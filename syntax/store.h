#pragma once
// The program store and the state of a load. The loader owns both: it resets them at the start of a load
// and keeps them for the simulator afterwards. They are declared here, below the loader, because the line
// check and the error dialog write into them as the loader hands them each line.
#include <cstdint>

#include "syntax/awl.h"

namespace syntax {

inline constexpr int kAwlSize = 512;

struct AWL_STORE {
  AWL_ENTRY AWL[kAwlSize + 1];  // entries 1 to 512; entry 0 is unused
  int16_t ANZAW = 0;            // entries 1 to ANZAW are the list; during a load: the line being checked
};

struct LoadState {
  int16_t STATUS = -1;     // -1 at program start; 1 once a usable list is loaded; negative: error number
  bool KORREKTUR = false;  // a line was replaced during this load
  con::Line FILENAME;      // the name typed for the last load
  AWTYP AW;                // the line being checked
  AWTYP LASTAW;            // the last line accepted with STATUS 0
  int16_t KLAMMERN = 0;    // open brackets among the accepted lines
  bool SENDE = false;      // the line's operation writes a result (operations 1 to 10)
};

extern AWL_STORE Store;
extern LoadState Loading;

// Program start: an empty store, nothing loaded.
void ResetStore();

}  // namespace syntax
