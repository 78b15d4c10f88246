#include "engine/led.h"

#include "console/console.h"
#include "engine/places.h"
#include "shell/helpers.h"

namespace engine {

LIST_WINDOW WINDOW;

void ResetWindow() { WINDOW = LIST_WINDOW{}; }

void LED(bool state, int16_t largest_segment, int16_t segment, int16_t bit, int16_t column, int16_t row) {
  if (segment > largest_segment) return;
  con::TextColor(con::YELLOW);
  shell::WRITE_SCREEN(column + 8 * segment + bit, row, state ? "*" : " ");
  con::NormVideo();
}

}  // namespace engine
