/*
 * Draws single indicator cells and steps the speed kept in the shell, where Pause reads it.
 */
#include "panel/indicators.h"

#include "console/console.h"
#include "shell/helpers.h"

namespace panel {

using shell::INT_TO_STR;
using shell::WRITE_SCREEN;

void LED(shell::Shell& s, bool state, int16_t largest_segment, int16_t segment, int16_t bit, int16_t column,
         int16_t row) {
  if (segment > largest_segment) return;
  s.console.TextColor(con::kYellow);
  WRITE_SCREEN(s, column + 8 * segment + bit, row, state ? "*" : " ");
  s.console.NormVideo();
}

void SPEED_UPD(shell::Shell& s, int16_t step) {
  int16_t& speed = s.SPEED;
  speed = static_cast<int16_t>(speed + step);
  // The overshoot is not carried over: 98 with a step of 5 gives 103 and becomes 1, not 3.
  if (speed < 1) {
    speed = 100;
  } else if (speed > 100) {
    speed = 1;
  }
  WRITE_SCREEN(s, 42, 4, INT_TO_STR(speed, 3));
}

}  // namespace panel
