#include "panel/indicators.h"

#include "console/console.h"
#include "engine/places.h"
#include "shell/helpers.h"
#include "shell/program.h"
#include "syntax/store.h"

namespace panel {

using shell::INT_TO_STR;
using shell::WRITE_SCREEN;

void SPEED_UPD(int16_t step) {
  int16_t& speed = shell::Settings.SPEED;
  speed = static_cast<int16_t>(speed + step);
  if (speed < 1) {
    speed = 100;
  } else if (speed > 100) {
    speed = 1;
  }
  WRITE_SCREEN(42, 4, INT_TO_STR(speed, 3));
}

void DISPL_UPD() {
  const auto& window = engine::Window;
  for (int i = window.SCROLLSTART; i <= window.SCROLLENDE && i <= syntax::kAwlSize; ++i) {
    const syntax::AWL_ENTRY& line = syntax::Store.AWL[i];
    const int r = engine::kListRow + (i - window.SCROLLSTART);
    WRITE_SCREEN(23, r, INT_TO_STR(i, 4));
    WRITE_SCREEN(28, r, "          ");
    WRITE_SCREEN(28, r, line.OP);
    WRITE_SCREEN(31, r, line.OPERAND);
    if (line.SEGMENT >= 0) {
      WRITE_SCREEN(33, r, INT_TO_STR(line.SEGMENT, 3));
      if (line.BITNO >= 0) {
        WRITE_SCREEN(36, r, ".");
        con::Write(INT_TO_STR(line.BITNO, 1));
      }
    }
    WRITE_SCREEN(engine::kScanColumn, r, " ");
    WRITE_SCREEN(engine::kResultColumn, r, " ");
  }
}

}  // namespace panel
