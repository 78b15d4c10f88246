/*
 * Draws single bits and the speed field straight to the screen; the speed itself lives in the
 * shared settings, where Pause reads it.
 */
#include "panel/indicators.h"

#include "console/console.h"
#include "shell/helpers.h"
#include "shell/settings.h"

namespace panel {

using shell::INT_TO_STR;
using shell::WRITE_SCREEN;

void LED(bool state, int16_t largest_segment, int16_t segment, int16_t bit, int16_t column, int16_t row) {
  if (segment > largest_segment) return;
  con::TextColor(con::kYellow);
  WRITE_SCREEN(column + 8 * segment + bit, row, state ? "*" : " ");
  con::NormVideo();
}

void SPEED_UPD(int16_t step) {
  int16_t& speed = shell::Settings.SPEED;
  speed = static_cast<int16_t>(speed + step);
  // 100 + 1 wraps to 1 and 1 - 1 wraps to 100, so Pause waits 1 to 100 units.
  if (speed < 1) {
    speed = 100;
  } else if (speed > 100) {
    speed = 1;
  }
  WRITE_SCREEN(42, 4, INT_TO_STR(speed, 3));
}

}  // namespace panel
